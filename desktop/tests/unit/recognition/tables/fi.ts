import type { TableCases } from "./cases";

export const fi: TableCases = {
  own: "fi",
  other: "en",
  cases: [
    [
      "huomenna kello 9",
      { day: "2026-12-17 huomenna", time: "09:00 kello 9" },
      { day: "2026-12-17 huomenna", time: "09:00 kello 9" },
    ],
    ["klo 9", { time: "09:00 klo 9" }, {}],
    ["kello 7 illalla", { time: "19:00 kello 7 illalla" }, { time: "19:00 kello 7 illalla" }],
    ["viikon päästä", { day: "2026-12-23 viikon päästä" }, { day: "2026-12-23 viikon päästä" }],
    ["3 päivän päästä", { day: "2026-12-19 3 päivän päästä" }, { day: "2026-12-19 3 päivän päästä" }],
    [
      "kahden viikon kuluttua",
      { day: "2026-12-30 kahden viikon kuluttua" },
      { day: "2026-12-30 kahden viikon kuluttua" },
    ],
    ["ensi perjantaina", { day: "2026-12-18 ensi perjantaina" }, { day: "2026-12-18 ensi perjantaina" }],
    [
      "ensi viikon perjantaina",
      { day: "2026-12-25 ensi viikon perjantaina" },
      { day: "2026-12-25 ensi viikon perjantaina" },
    ],
    ["ensi viikolla", { day: "2026-12-21 ensi viikolla" }, { day: "2026-12-21 ensi viikolla" }],
    // A weekday in a hyphen compound is not read.
    ["maanantai-aamuna", {}, {}],
    ["ennen perjantaina", {}, {}],
    ["huomenna asti", {}, { day: "2026-12-17 huomenna" }],
    ["24. joulukuuta", { day: "2026-12-24 24. joulukuuta" }, { day: "2026-12-24 24. joulukuuta" }],
    ["5 kesakuun", { day: "2027-06-05 5 kesakuun" }, { day: "2027-06-05 5 kesakuun" }],
    [
      "torstaina 24. joulukuuta",
      { day: "2026-12-24 torstaina 24. joulukuuta" },
      { day: "2026-12-24 torstaina 24. joulukuuta" },
    ],
    ["perjantaina 24. joulukuuta", {}, {}],
    ["2 tunnin ajan", { duration: "120 2 tunnin ajan" }, { duration: "120 2 tunnin ajan" }],
    ["1 tunti ja 30 minuuttia", { duration: "90 1 tunti ja 30 minuuttia" }, {}],
    ["puoli tuntia", { duration: "30 puoli tuntia" }, { duration: "30 puoli tuntia" }],
    ["joka päivä huomenna", {}, {}],
    ["maanantaisin", {}, {}],
  ],
};
