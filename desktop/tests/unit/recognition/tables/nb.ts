import type { TableCases } from "./cases";

export const nb: TableCases = {
  own: "nb",
  other: "en",
  cases: [
    ["ring morgen", {}, { day: "2026-12-17 morgen" }],
    ["ring i morgen", { day: "2026-12-17 i morgen" }, { day: "2026-12-17 i morgen" }],
    ["i forigårs", { day: "2026-12-14 i forigårs" }, { day: "2026-12-14 i forigårs" }],
    ["lør. kl 10", { day: "2026-12-19 lør.", time: "10:00 kl 10" }, {}],
    ["klokka 9", { time: "09:00 klokka 9" }, { time: "09:00 klokka 9" }],
    ["klokka 2 om natta", { time: "02:00 klokka 2 om natta" }, { time: "02:00 klokka 2 om natta" }],
    ["klokka 10 om kvelden", { time: "22:00 klokka 10 om kvelden" }, { time: "22:00 klokka 10 om kvelden" }],
    ["neste uke", { day: "2026-12-21 neste uke" }, { day: "2026-12-21 neste uke" }],
    ["om sju dager", { day: "2026-12-23 om sju dager" }, { day: "2026-12-23 om sju dager" }],
    ["om ei uke", { day: "2026-12-23 om ei uke" }, {}],
    ["etter fredag", {}, {}],
    ["fredag 18. desember", { day: "2026-12-18 fredag 18. desember" }, { day: "2026-12-18 fredag 18. desember" }],
    ["møte 18. des.", { day: "2026-12-18 18. des." }, {}],
    ["i 2 timer", { duration: "120 i 2 timer" }, {}],
    ["en halvtime", { duration: "30 en halvtime" }, { duration: "30 en halvtime" }],
    ["hvert år i morgen", {}, {}],
  ],
};
