import type { TableCases } from "./cases";

export const fr: TableCases = {
  own: "fr",
  other: "en",
  cases: [
    // "à" and the h mark are French-only; elsewhere 14h reads as no duration (over 8 hours).
    ["réunion lundi à 14h", { day: "2026-12-21 lundi", time: "14:00 à 14h" }, { day: "2026-12-21 lundi" }],
    ["appel 14h30", { time: "14:30 14h30" }, {}],
    ["sport 2h30", { duration: "150 2h30" }, {}],
    // A duration right after an at word is a time on the French page.
    ["café à 2h", { time: "02:00 à 2h" }, { duration: "120 2h" }],
    ["à 9 heures", { time: "09:00 à 9 heures" }, {}],
    ["avant lundi", {}, {}],
    ["lundi dernier", {}, {}],
    ["lundi prochain", { day: "2026-12-21 lundi prochain" }, { day: "2026-12-21 lundi prochain" }],
    ["mardi 5 janvier", { day: "2027-01-05 mardi 5 janvier" }, { day: "2027-01-05 mardi 5 janvier" }],
    ["lundi 5 janvier", {}, {}],
    ["le mardi 5 janvier", { day: "2027-01-05 le mardi 5 janvier" }, { day: "2027-01-05 mardi 5 janvier" }],
    ["le 1er janvier", { day: "2027-01-01 le 1er janvier" }, { day: "2027-01-01 1er janvier" }],
    ["ce lundi", { day: "2026-12-14 ce lundi" }, { day: "2026-12-21 lundi" }],
    ["appelé hier", { day: "2026-12-15 hier" }, {}],
    ["dans une semaine", { day: "2026-12-23 dans une semaine" }, {}],
    ["dans deux jours", { day: "2026-12-18 dans deux jours" }, { day: "2026-12-18 dans deux jours" }],
    // The page's own guard words hold back the shared relative words.
    ["pour demain", {}, { day: "2026-12-17 demain" }],
    ["déjeuner à midi", { time: "12:00 à midi" }, {}],
    ["à minuit", { time: "00:00 à minuit" }, { time: "00:00 à minuit" }],
    ["pendant 1 heure et 30 minutes", { duration: "90 pendant 1 heure et 30 minutes" }, {}],
    ["une demi-heure", { duration: "30 une demi-heure" }, { duration: "30 une demi-heure" }],
    ["chaque lundi demain", {}, {}],
  ],
};
