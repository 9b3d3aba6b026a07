import type { TableCases } from "./cases";

// German has no own-only words, so it reads the same on other pages.
export const de: TableCases = {
  own: "de",
  other: "en",
  cases: [
    [
      "Arzt morgen um 14 Uhr",
      { day: "2026-12-17 morgen", time: "14:00 um 14 Uhr" },
      { day: "2026-12-17 morgen", time: "14:00 um 14 Uhr" },
    ],
    ["Arzt am 5. März", { day: "2027-03-05 am 5. März" }, { day: "2027-03-05 am 5. März" }],
    ["Termin März 5", { day: "2027-03-05 März 5" }, { day: "2027-03-05 März 5" }],
    ["um 8 Uhr abends", { time: "20:00 um 8 Uhr abends" }, { time: "20:00 um 8 Uhr abends" }],
    ["um 9.30 Training", { time: "09:30 um 9.30" }, { time: "09:30 um 9.30" }],
    ["Treffen 9 Uhr 30", { time: "09:30 9 Uhr 30" }, { time: "09:30 9 Uhr 30" }],
    ["nächste Woche", { day: "2026-12-21 nächste Woche" }, { day: "2026-12-21 nächste Woche" }],
    ["nächsten Freitag", { day: "2026-12-25 nächsten Freitag" }, { day: "2026-12-25 nächsten Freitag" }],
    ["diesen Montag", { day: "2026-12-14 diesen Montag" }, { day: "2026-12-14 diesen Montag" }],
    ["in 3 Tagen", { day: "2026-12-19 in 3 Tagen" }, { day: "2026-12-19 in 3 Tagen" }],
    ["in zwei Wochen", { day: "2026-12-30 in zwei Wochen" }, { day: "2026-12-30 in zwei Wochen" }],
    ["Essen in 2 Stunden", {}, {}],
    ["für 1 Stunde 30 Minuten", { duration: "90 für 1 Stunde 30 Minuten" }, { duration: "90 für 1 Stunde 30 Minuten" }],
    ["eine halbe Stunde lesen", { duration: "30 eine halbe Stunde" }, { duration: "30 eine halbe Stunde" }],
    ["jeden Montag Sport morgen", {}, {}],
  ],
};
