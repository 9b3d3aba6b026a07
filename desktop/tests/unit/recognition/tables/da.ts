import type { TableCases } from "./cases";

export const da: TableCases = {
  own: "da",
  other: "en",
  cases: [
    ["ring morgen", {}, { day: "2026-12-17 morgen" }],
    ["i morgen kl. 9", { day: "2026-12-17 i morgen", time: "09:00 kl. 9" }, { day: "2026-12-17 i morgen" }],
    ["tirs. klokken 9", { day: "2026-12-22 tirs.", time: "09:00 klokken 9" }, { time: "09:00 klokken 9" }],
    ["klokken 8 om aftenen", { time: "20:00 klokken 8 om aftenen" }, { time: "20:00 klokken 8 om aftenen" }],
    // Elsewhere the Swedish table, read first, takes "fredag" without the Danish "næste".
    ["næste fredag", { day: "2026-12-25 næste fredag" }, { day: "2026-12-18 fredag" }],
    ["inden fredag", {}, {}],
    ["næste uge", { day: "2026-12-21 næste uge" }, { day: "2026-12-21 næste uge" }],
    ["om 3 dage", { day: "2026-12-19 om 3 dage" }, { day: "2026-12-19 om 3 dage" }],
    // "to" is a number only on the Danish and Norwegian pages.
    ["om to uger", { day: "2026-12-30 om to uger" }, {}],
    ["den 24. marts", { day: "2027-03-24 den 24. marts" }, { day: "2027-03-24 24. marts" }],
    ["lørdag 19. december", { day: "2026-12-19 lørdag 19. december" }, {}],
    ["i 2 timer", { duration: "120 i 2 timer" }, {}],
    ["en halv time", { duration: "30 en halv time" }, { duration: "30 en halv time" }],
    ["hver dag i morgen", {}, {}],
  ],
};
