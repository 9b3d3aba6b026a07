import type { TableCases } from "./cases";

export const it: TableCases = {
  own: "it",
  other: "en",
  cases: [
    // An article before the weekday means a habit or a thing, not a date.
    ["il lunedì", {}, {}],
    ["lunedì prossimo", { day: "2026-12-21 lunedì prossimo" }, { day: "2026-12-21 lunedì prossimo" }],
    ["lun. alle 9", { day: "2026-12-21 lun.", time: "09:00 alle 9" }, {}],
    ["alle ore 9", { time: "09:00 alle ore 9" }, { time: "09:00 alle ore 9" }],
    ["cena alle 9 di sera", { time: "21:00 alle 9 di sera" }, {}],
    ["il 1° gennaio", { day: "2027-01-01 il 1° gennaio" }, { day: "2027-01-01 1° gennaio" }],
    ["martedì 5 gennaio", { day: "2027-01-05 martedì 5 gennaio" }, { day: "2027-01-05 martedì 5 gennaio" }],
    ["lunedì 5 gennaio", {}, {}],
    ["entro domani", {}, { day: "2026-12-17 domani" }],
    ["dopo lunedì", {}, {}],
    ["lunedì scorso", {}, {}],
    ["tra sei giorni", { day: "2026-12-22 tra sei giorni" }, {}],
    ["fra 2 settimane", { day: "2026-12-30 fra 2 settimane" }, { day: "2026-12-30 fra 2 settimane" }],
    ["studio per 2 ore", { duration: "120 per 2 ore" }, {}],
    ["per 1 ora e 30 minuti", { duration: "90 per 1 ora e 30 minuti" }, { duration: "30 30 minuti" }],
    ["pausa di mezz’ora", { duration: "30 mezz’ora" }, { duration: "30 mezz’ora" }],
    ["pranzo a mezzogiorno", { time: "12:00 a mezzogiorno" }, { time: "12:00 a mezzogiorno" }],
    ["ogni giorno domani", {}, {}],
  ],
};
