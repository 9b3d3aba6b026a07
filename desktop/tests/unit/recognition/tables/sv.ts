import type { TableCases } from "./cases";

export const sv: TableCases = {
  own: "sv",
  other: "en",
  cases: [
    // The German and Dutch word for tomorrow is withdrawn on the Swedish page.
    ["ring morgen", {}, { day: "2026-12-17 morgen" }],
    ["ring i morgon", { day: "2026-12-17 i morgon" }, { day: "2026-12-17 i morgon" }],
    ["ring i morgen", { day: "2026-12-17 i morgen" }, { day: "2026-12-17 i morgen" }],
    ["fre. kl. 9", { day: "2026-12-18 fre.", time: "09:00 kl. 9" }, {}],
    ["klockan 14", { time: "14:00 klockan 14" }, { time: "14:00 klockan 14" }],
    ["klockan 9 på kvällen", { time: "21:00 klockan 9 på kvällen" }, { time: "21:00 klockan 9 på kvällen" }],
    ["på fredag", { day: "2026-12-18 på fredag" }, { day: "2026-12-18 fredag" }],
    ["nästa fredag", { day: "2026-12-25 nästa fredag" }, { day: "2026-12-25 nästa fredag" }],
    ["till fredag", {}, {}],
    ["före imorgon", {}, { day: "2026-12-17 imorgon" }],
    ["den 5:e mars", { day: "2027-03-05 den 5:e mars" }, { day: "2027-03-05 5:e mars" }],
    ["fredag 18 december", { day: "2026-12-18 fredag 18 december" }, {}],
    ["torsdag 18 december", {}, {}],
    ["möte 5 okt.", { day: "2027-10-05 5 okt." }, {}],
    ["nästa vecka", { day: "2026-12-21 nästa vecka" }, { day: "2026-12-21 nästa vecka" }],
    ["om 3 dagar", { day: "2026-12-19 om 3 dagar" }, { day: "2026-12-19 om 3 dagar" }],
    ["om en vecka", { day: "2026-12-23 om en vecka" }, {}],
    ["i 2 timmar", { duration: "120 i 2 timmar" }, { duration: "120 2 timmar" }],
    ["en halvtimme", { duration: "30 en halvtimme" }, { duration: "30 en halvtimme" }],
    ["varje dag imorgon", {}, {}],
  ],
};
