import type { TableCases } from "./cases";

// Polish has no own-only words, so it reads the same on other pages.
export const pl: TableCases = {
  own: "pl",
  other: "en",
  cases: [
    [
      "zadzwoń jutro o 15",
      { day: "2026-12-17 jutro", time: "15:00 o 15" },
      { day: "2026-12-17 jutro", time: "15:00 o 15" },
    ],
    ["o godz. 9", { time: "09:00 o godz. 9" }, { time: "09:00 o godz. 9" }],
    ["za tydzień", { day: "2026-12-23 za tydzień" }, { day: "2026-12-23 za tydzień" }],
    ["za 3 dni", { day: "2026-12-19 za 3 dni" }, { day: "2026-12-19 za 3 dni" }],
    ["za dwa tygodnie", { day: "2026-12-30 za dwa tygodnie" }, { day: "2026-12-30 za dwa tygodnie" }],
    ["w przyszły piątek", { day: "2026-12-25 w przyszły piątek" }, { day: "2026-12-25 w przyszły piątek" }],
    ["ten piątek", { day: "2026-12-18 ten piątek" }, { day: "2026-12-18 ten piątek" }],
    ["w środę", { day: "2026-12-23 w środę" }, { day: "2026-12-23 w środę" }],
    ["spotkanie 24 grudnia", { day: "2026-12-24 24 grudnia" }, { day: "2026-12-24 24 grudnia" }],
    ["grudzień 24", { day: "2026-12-24 grudzień 24" }, { day: "2026-12-24 grudzień 24" }],
    ["obiad w południe", { time: "12:00 w południe" }, { time: "12:00 w południe" }],
    ["przez 2 godziny", { duration: "120 przez 2 godziny" }, { duration: "120 przez 2 godziny" }],
    ["na godzinę", { duration: "60 na godzinę" }, { duration: "60 na godzinę" }],
    ["pół godziny", { duration: "30 pół godziny" }, { duration: "30 pół godziny" }],
    ["co tydzień jutro", {}, {}],
  ],
};
