import type { TableCases } from "./cases";

export const nl: TableCases = {
  own: "nl",
  other: "en",
  cases: [
    ["om 9 uur", { time: "09:00 om 9 uur" }, {}],
    // A duration right after an at word is a time on the Dutch page.
    ["lunch om 2 uur", { time: "02:00 om 2 uur" }, {}],
    ["om 8 uur ’s avonds", { time: "20:00 om 8 uur ’s avonds" }, {}],
    ["aanstaande vrijdag", { day: "2026-12-18 aanstaande vrijdag" }, { day: "2026-12-18 aanstaande vrijdag" }],
    ["volgende vrijdag", { day: "2026-12-25 volgende vrijdag" }, { day: "2026-12-25 volgende vrijdag" }],
    ["op vrijdag", { day: "2026-12-18 op vrijdag" }, { day: "2026-12-18 vrijdag" }],
    ["vrijdag geleden", {}, {}],
    ["tot vrijdag", {}, {}],
    ["na morgen", {}, { day: "2026-12-17 morgen" }],
    ["morgenavond eten", { day: "2026-12-17 morgenavond" }, { day: "2026-12-17 morgenavond" }],
    ["volgende week", { day: "2026-12-21 volgende week" }, { day: "2026-12-21 volgende week" }],
    ["over 3 dagen", { day: "2026-12-19 over 3 dagen" }, { day: "2026-12-19 over 3 dagen" }],
    ["over een week", { day: "2026-12-23 over een week" }, {}],
    ["5 mei", { day: "2027-05-05 5 mei" }, {}],
    // Elsewhere the English date rule reads "24 december" first, and the weekday left over conflicts.
    ["donderdag 24 december", { day: "2026-12-24 donderdag 24 december" }, {}],
    ["1 uur en 30 minuten", { duration: "90 1 uur en 30 minuten" }, { duration: "30 30 minuten" }],
    ["een half uur", { duration: "30 een half uur" }, { duration: "30 een half uur" }],
    ["elke dag morgen", {}, {}],
  ],
};
