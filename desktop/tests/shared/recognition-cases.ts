// Titles and what the recogniser reads in them, with the reference Wednesday 16 December 2026
// 12:00 local time. Shared by the Node tests and the run in Chromium.

/** A field's value, or its value and the span's text. */
type Expected = string | number | readonly [string | number, string];

export interface RecognitionCase {
  locale: string;
  title: string;
  day?: Expected;
  time?: Expected;
  duration?: Expected;
}

export const REFERENCE = [2026, 11, 16, 12] as const;

const on = (locale: string, rows: ReadonlyArray<Omit<RecognitionCase, "locale">>): RecognitionCase[] =>
  rows.map((row) => ({ locale, ...row }));

export const CASES: readonly RecognitionCase[] = [
  // The engine: refusals, masking, the conflict rule, every page reading every table.
  ...on("en", [
    { title: "Call Anna tomorrow at 18:00", day: ["2026-12-17", "tomorrow"], time: ["18:00", "at 18:00"] },
    { title: "standup every monday" },
    { title: "Every day tomorrow" },
    { title: "call at 9 UTC" },
    { title: "call at 9 utc tomorrow", day: "2026-12-17", time: "09:00" },
    { title: "tomorrow and friday" },
    { title: "2 hours 75 minutes" },
    { title: "tomorrow", day: ["2026-12-17", "tomorrow"] },
    { title: "call at 9", time: ["09:00", "at 9"] },
    { title: "mail ann@example.com tomorrow", day: ["2026-12-17", "tomorrow"] },
    { title: "ping @tomorrow" },
    { title: "trip #tomorrow" },
    { title: "read https://example.com/tomorrow" },
    { title: "pay on 5/12" },
    { title: "call tomorrow um 9", day: "2026-12-17", time: ["09:00", "um 9"] },
    { title: "o 15", time: ["15:00", "o 15"] },
    { title: "buy a 2 liter bottle", time: ["02:00", "a 2"] },
    { title: "morgen", day: "2026-12-17" },
    { title: "i morgen", day: ["2026-12-17", "i morgen"] },
    { title: "明日 call", day: ["2026-12-17", "明日"] },
    { title: "あした" },
    { title: "金曜" },
  ]),
  ...on("pt-BR", [{ title: "na segunda", day: ["2026-12-21", "na segunda"] }]),
  ...on("en", [{ title: "na segunda" }]),
  ...on("xx-YY", [{ title: "meeting friday", day: "2026-12-18" }]),

  // Days, times and durations of the English table.
  ...on("en", [
    { title: "meeting friday", day: "2026-12-18" },
    { title: "meeting wednesday", day: "2026-12-23" },
    { title: "this monday", day: "2026-12-14" },
    { title: "next friday", day: "2026-12-25" },
    { title: "on wednesday", day: ["2026-12-23", "on wednesday"] },
    { title: "dentist december 24", day: "2026-12-24" },
    { title: "dentist december 10", day: "2027-12-10" },
    { title: "dentist december 16", day: "2026-12-16" },
    { title: "dentist 3 january 2027", day: ["2027-01-03", "3 january 2027"] },
    { title: "dentist 31 april" },
    { title: "dentist february 29" },
    { title: "review 2026-12-01", day: "2026-12-01" },
    { title: "review 2026-02-30" },
    { title: "lunch in 2 hours" },
    { title: "call in an hour" },
    { title: "gym in 3 days", day: "2026-12-19" },
    { title: "walk in a week", day: "2026-12-23" },
    { title: "pay rent in 2 weeks", day: "2026-12-30" },
    { title: "call mom yesterday", day: "2026-12-15" },
    { title: "day after tomorrow", day: ["2026-12-18", "day after tomorrow"] },
    { title: "review on 3rd march", day: ["2027-03-03", "on 3rd march"] },
    { title: "review march 3rd, 2027", day: "2027-03-03" },
    { title: "for 1h 30min", duration: [90, "for 1h 30min"] },
    { title: "for half an hour", duration: 30 },
    { title: "for an hour", duration: [60, "for an hour"] },
    { title: "nap for five minutes", duration: 5 },
    { title: "read 1.5 h", duration: [90, "1.5 h"] },
    { title: "2,5 hours", duration: 150 },
    { title: "1.33 h" },
    { title: "nap 3 min" },
    { title: "for 9 hours" },
    { title: "at 7 pm", time: ["19:00", "at 7 pm"] },
    { title: "at 7.30 pm", time: "19:30" },
    { title: "at 7", time: "07:00" },
    { title: "7pm", time: "19:00" },
    { title: "12am", time: "00:00" },
    { title: "0am" },
    { title: "at 24:00" },
    { title: "dinner at 7 in the evening", time: ["19:00", "at 7 in the evening"] },
    { title: "at 12 in the afternoon", time: "12:00" },
    { title: "at 12 in the morning", time: "00:00" },
    { title: "lunch at noon", time: ["12:00", "at noon"] },
    { title: "at 7:30 pm", time: "19:30" },
    { title: "call 9:45pm", time: ["21:45", "9:45pm"] },
  ]),
  // Readings the rules leave open.
  ...on("en", [
    // An optional period after a unit or an abbreviation belongs to the span.
    { title: "nap 30 min. now", duration: [30, "30 min."] },
    // Without `guardAt` on the own table a duration after an at-word is read.
    { title: "call at 2h", duration: [120, "2h"] },
  ]),
  ...on("en", [
    // No match runs across words another rule took or the masking blanked.
    { title: "call at 30 min 9 Anna", duration: [30, "30 min"] },
    { title: "call at #team 9" },
    { title: "dec #x 24" },
  ]),
  // The frame holds for the masking too: a word that merely ends in a lead word ("kitch-en",
  // "Zo-om", "log-in") masks nothing.
  ...on("en", [
    { title: "clean kitchen 30 min", duration: [30, "30 min"] },
    { title: "Zoom 30 min", duration: 30 },
    { title: "meeting room 45 min", duration: 45 },
    { title: "fix login 2 hours", duration: [120, "2 hours"] },
  ]),
  ...on("de", [{ title: "Termin 30 Minuten", duration: 30 }]),
  // No match starts inside a clock time, so its minutes are never read as an hour.
  ...on("en", [
    { title: "call 9:05pm", time: ["21:05", "9:05pm"] },
    { title: "call 10:11 am", time: ["10:11", "10:11 am"] },
    { title: "read 7.30pm" },
  ]),
  ...on("de", [
    { title: "Termin 18:00 Uhr", time: ["18:00", "18:00 Uhr"] },
    { title: "Termin 9:15 Uhr", time: ["09:15", "9:15 Uhr"] },
  ]),
  ...on("fr", [
    { title: "rdv 9:15h" },
    { title: "rdv 9:05 h", time: ["09:05", "9:05"] },
    { title: "1:05 h", time: ["01:05", "1:05"] },
  ]),
  // A count of days or weeks ahead is read before any at-word ("a", "om") can take its number.
  ...on("pt", [
    { title: "Viagem daqui a 2 semanas", day: ["2026-12-30", "daqui a 2 semanas"] },
    { title: "Viagem daqui a duas semanas", day: ["2026-12-30", "daqui a duas semanas"] },
  ]),
  ...on("nl", [{ title: "resa om 2 dagar", day: ["2026-12-18", "om 2 dagar"] }]),
  // A day the record cannot hold (0001-01-01 to 9999-12-31) is no day: the words stay.
  ...on("en", [
    { title: "call in 9999999 days" },
    { title: "call in 999999 weeks" },
    { title: "call 9999999 days from now" },
    { title: "call in 999 weeks", day: "2046-02-07" },
    { title: "review 0000-01-01" },
    { title: "review 9999-12-31", day: "9999-12-31" },
  ]),
  // The edges of the limits, one row on each side where one side alone would let a bound move.
  ...on("en", [
    { title: "for 8 hours", duration: [480, "for 8 hours"] },
    { title: "for 480 min", duration: 480 },
    { title: "for 481 min" },
    { title: "dentist 3 january 1000", day: ["1000-01-03", "3 january 1000"] },
  ]),
  // No date parser on a Polish page, which would read "3 january" alone.
  ...on("pl", [{ title: "dentist 3 january 1000", day: "1000-01-03" }, { title: "dentist 3 january 0999" }]),
  ...on("es", [
    { title: "a las 5 de la noche", time: "05:00" },
    { title: "a las 6 de la noche", time: "18:00" },
    { title: "a las 11 de la noche", time: "23:00" },
    { title: "a las 12 de la noche", time: "00:00" },
  ]),
  // The after-word of a guard counts only as a whole word: "sittenkin" (after all) is not "sitten" (ago).
  ...on("fi", [
    { title: "palaveri maanantaina sitten" },
    { title: "palaveri maanantaina sittenkin", day: ["2026-12-21", "maanantaina"] },
  ]),
  ...on("ja", [
    { title: "夜5時", time: "05:00" },
    { title: "夜6時", time: "18:00" },
    { title: "夜11時", time: "23:00" },
    { title: "深夜12時", time: "00:00" },
    // After から or まで a number is the end of a range, not a time or duration of its own.
    { title: "10時から12時" },
    { title: "月曜日まで2時間" },
    { title: "1000年1月5日", day: "1000-01-05" },
    { title: "0999年1月5日" },
    // Minutes have at most two digits; "100分" is a duration of its own.
    { title: "3時100分", time: ["03:00", "3時"], duration: [100, "100分"] },
  ]),
  ...on("de", [{ title: "Arzt am 14:00 Freitag", day: ["2026-12-18", "Freitag"], time: ["14:00", "14:00"] }]),
  ...on("fr", [
    // The duration guard leaves "2h" after "à" to the clock rules.
    { title: "rdv à 2h", time: ["02:00", "à 2h"] },
    // The match-time guard also holds for rules that take no guard in their pattern.
    { title: "avant dans 3 jours" },
    { title: "dans 3 jours", day: "2026-12-19" },
  ]),
  // Without a date parser (Polish page) no rule reads a day-of-month with "of".
  ...on("pl", [{ title: "review 3rd of march" }]),

  ...on("de", [
    { title: "Arzt morgen um 14 Uhr", day: "2026-12-17", time: ["14:00", "um 14 Uhr"] },
    { title: "Arzt am 5. März", day: ["2027-03-05", "am 5. März"] },
    { title: "um 8 Uhr abends", time: "20:00" },
    { title: "nächste Woche", day: "2026-12-21" },
  ]),
  ...on("es", [
    { title: "llamar mañana a las 5 de la tarde", day: "2026-12-17", time: ["17:00", "a las 5 de la tarde"] },
    { title: "cita el lunes próximo", day: "2026-12-21" },
    { title: "a las 2 de la noche", time: "02:00" },
    { title: "a las 10 de la noche", time: "22:00" },
  ]),
  ...on("pl", [
    { title: "zadzwoń jutro o 15", day: "2026-12-17", time: "15:00" },
    { title: "za tydzień", day: "2026-12-23" },
    { title: "w przyszły piątek", day: "2026-12-25" },
  ]),
  ...["sv", "da", "nb"].flatMap((code) =>
    on(code, [{ title: "morgen" }, { title: "i morgen", day: "2026-12-17" }]),
  ),
  ...on("fr", [
    { title: "réunion lundi à 14h", day: "2026-12-21", time: ["14:00", "à 14h"] },
    { title: "14h30", time: "14:30" },
    { title: "2h30", duration: 150 },
    { title: "avant lundi" },
    { title: "lundi dernier" },
    { title: "lundi prochain", day: "2026-12-21" },
    { title: "mardi 5 janvier", day: ["2027-01-05", "mardi 5 janvier"] },
    { title: "lundi 5 janvier" },
  ]),
  ...on("it", [
    { title: "il lunedì" },
    { title: "lunedì prossimo", day: "2026-12-21" },
    { title: "lun. alle 9", day: ["2026-12-21", "lun."], time: ["09:00", "alle 9"] },
  ]),
  ...on("pt", [
    { title: "reunião segunda às 10", day: ["2026-12-21", "segunda"], time: "10:00" },
    { title: "segunda vez" },
    { title: "segunda que vem", day: "2026-12-21" },
  ]),
  ...on("nl", [
    { title: "om 9 uur", time: "09:00" },
    { title: "aanstaande vrijdag", day: "2026-12-18" },
    { title: "vrijdag geleden" },
  ]),
  ...on("fi", [
    { title: "huomenna kello 9", day: "2026-12-17", time: "09:00" },
    { title: "viikon päästä", day: "2026-12-23" },
    { title: "2 tunnin ajan", duration: 120 },
    { title: "maanantai-aamuna" },
  ]),

  ...on("ja", [
    { title: "明日の会議", day: ["2026-12-17", "明日の"] },
    { title: "明日15時に電話", day: ["2026-12-17", "明日"], time: ["15:00", "15時に"] },
    { title: "来週の金曜日", day: "2026-12-25" },
    { title: "金曜日", day: "2026-12-18" },
    { title: "金曜", day: "2026-12-18" },
    { title: "あした", day: "2026-12-17" },
    { title: "3日後", day: "2026-12-19" },
    { title: "12月24日", day: "2026-12-24" },
    { title: "1月5日", day: "2027-01-05" },
    { title: "午後3時", time: "15:00" },
    { title: "午前0時", time: "00:00" },
    { title: "午後0時" },
    { title: "夜9時", time: "21:00" },
    { title: "3時半", time: "03:30" },
    { title: "2時間", duration: 120 },
    { title: "1時間半", duration: 90 },
    { title: "1.5時間", duration: 90 },
    { title: "30分", duration: 30 },
    { title: "3分" },
    { title: "毎週月曜日" },
  ]),
];

export interface Outcome {
  day?: Expected;
  time?: Expected;
  duration?: Expected;
}

/** What a case expects, in the shape `outcome` gives: spans' values, with texts where given. */
export function expected(c: RecognitionCase): Outcome {
  const out: Outcome = {};
  for (const field of ["day", "time", "duration"] as const) if (c[field] !== undefined) out[field] = c[field];
  return out;
}

/** The spans as a case states them, texts only where the case gives one. */
export function outcome(
  c: RecognitionCase,
  spans: ReadonlyArray<{ field: string; value: string | number; text: string }>,
): Outcome {
  const out: Record<string, Expected> = {};
  for (const s of spans) {
    const wanted = c[s.field as keyof Outcome];
    out[s.field] = Array.isArray(wanted) ? [s.value, s.text] : s.value;
  }
  return out;
}
