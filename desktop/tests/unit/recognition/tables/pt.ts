import type { TableCases } from "./cases";

export const pt: TableCases = {
  own: "pt",
  other: "en",
  cases: [
    // The short weekday names are read only on the Portuguese page, and only in context.
    ["reunião segunda às 10", { day: "2026-12-21 segunda", time: "10:00 às 10" }, {}],
    ["segunda vez", {}, {}],
    ["na segunda", { day: "2026-12-21 na segunda" }, {}],
    ["segunda que vem", { day: "2026-12-21 segunda que vem" }, {}],
    ["próxima sexta", { day: "2026-12-25 próxima sexta" }, {}],
    ["esta sexta", { day: "2026-12-18 esta sexta" }, {}],
    ["ligar sexta, sem falta", { day: "2026-12-18 sexta" }, {}],
    ["segunda-feira", { day: "2026-12-21 segunda-feira" }, { day: "2026-12-21 segunda-feira" }],
    ["a quinta-feira", {}, {}],
    ["no dia 5 de março", { day: "2027-03-05 no dia 5 de março" }, { day: "2027-03-05 5 de março" }],
    ["5 de marco", { day: "2027-03-05 5 de marco" }, {}],
    ["1º de janeiro", { day: "2027-01-01 1º de janeiro" }, { day: "2027-01-01 1º de janeiro" }],
    [
      "terça-feira, 5 de janeiro",
      { day: "2027-01-05 terça-feira, 5 de janeiro" },
      { day: "2027-01-05 terça-feira, 5 de janeiro" },
    ],
    ["até amanhã", {}, { day: "2026-12-17 amanhã" }],
    ["às 14h30", { time: "14:30 às 14h30" }, {}],
    ["treino 1h30", { duration: "90 1h30" }, {}],
    ["café às 2h", { time: "02:00 às 2h" }, { duration: "120 2h" }],
    ["por 2 horas", { duration: "120 por 2 horas" }, { duration: "120 2 horas" }],
    ["em 3 dias", { day: "2026-12-19 em 3 dias" }, { day: "2026-12-19 em 3 dias" }],
    ["dentro de 2 semanas", { day: "2026-12-30 dentro de 2 semanas" }, { day: "2026-12-30 dentro de 2 semanas" }],
    ["meia hora", { duration: "30 meia hora" }, { duration: "30 meia hora" }],
    ["toda segunda amanhã", {}, {}],
  ],
};
