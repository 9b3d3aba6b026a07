import type { TableCases } from "./cases";

// Spanish has no own-only words, so it reads the same on other pages.
export const es: TableCases = {
  own: "es",
  other: "en",
  cases: [
    [
      "llamar mañana a las 5 de la tarde",
      { day: "2026-12-17 mañana", time: "17:00 a las 5 de la tarde" },
      { day: "2026-12-17 mañana", time: "17:00 a las 5 de la tarde" },
    ],
    ["cita el lunes próximo", { day: "2026-12-21 el lunes próximo" }, { day: "2026-12-21 el lunes próximo" }],
    ["a las 2 de la noche", { time: "02:00 a las 2 de la noche" }, { time: "02:00 a las 2 de la noche" }],
    ["a las 10 de la noche", { time: "22:00 a las 10 de la noche" }, { time: "22:00 a las 10 de la noche" }],
    ["comprar a 2 litros", { time: "02:00 a 2" }, { time: "02:00 a 2" }],
    ["cita 5 de marzo de 2027", { day: "2027-03-05 5 de marzo de 2027" }, { day: "2027-03-05 5 de marzo de 2027" }],
    ["el 3 de enero", { day: "2027-01-03 el 3 de enero" }, { day: "2027-01-03 el 3 de enero" }],
    ["cita marzo 5", { day: "2027-03-05 marzo 5" }, { day: "2027-03-05 marzo 5" }],
    ["junta la próxima semana", { day: "2026-12-21 la próxima semana" }, { day: "2026-12-21 la próxima semana" }],
    ["en 3 días", { day: "2026-12-19 en 3 días" }, { day: "2026-12-19 en 3 días" }],
    ["en dos semanas", { day: "2026-12-30 en dos semanas" }, { day: "2026-12-30 en dos semanas" }],
    ["correr durante una hora", { duration: "60 durante una hora" }, { duration: "60 durante una hora" }],
    ["media hora", { duration: "30 media hora" }, { duration: "30 media hora" }],
    ["comer a mediodía", { time: "12:00 a mediodía" }, { time: "12:00 a mediodía" }],
    ["cada lunes mañana", {}, {}],
  ],
};
