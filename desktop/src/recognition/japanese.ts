// Japanese titles: no word boundaries, so expressions are bounded by particles, punctuation and
// the kind of the neighbouring characters.
import { clockText, dayMonthDate, localDateText, weekdayDate } from "./calendar";
import { minutesInRange } from "./rule";
import type { RecognitionContext, RecognitionRule, RecognizedField, Resolved } from "./types";
import { byLength } from "./words";

export type JapaneseVariant = "local" | "shared";

const RELATIVE: readonly (readonly [string, number, boolean])[] = [
  ["今日", 0, false],
  ["明日", 1, false],
  ["明後日", 2, false],
  ["昨日", -1, false],
  ["一昨日", -2, false],
  ["きょう", 0, true],
  ["あした", 1, true],
  ["あさって", 2, true],
  ["きのう", -1, true],
  ["おととい", -2, true],
];
const WEEKDAYS = "日月火水木金土";
const WEEKS: Readonly<Record<string, number>> = { 再来週: 2, 来週: 1, 今週: 0 };
const NUMERALS = "一二三四五六七八九十";

const D = "[0-9０-９]";
const C = `(?:${D}{1,3}|[${NUMERALS}])`;
const P = "午前|午後|朝|昼|夕方|夜|晩|深夜";
const JA = "\\u3040-\\u30ff\\u3400-\\u4dbf\\u4e00-\\u9fff\\uff66-\\uff9f";
const LATIN = "A-Za-z0-9_\\u00c0-\\u024f";
const NOT_RANGE = "(?<!から|まで|[〜～~])";
const S = `(?:(?<![${JA}${LATIN}])|(?<=[にをはがもでとへ]))${NOT_RANGE}`;
const R = `(?<![0-9０-９:：.．])${NOT_RANGE}`;
const T = "電話|連絡|会議|打ち合わせ|打合せ|予約|出発|提出|送付|発送|返信|確認|準備|参加|面接|診察|掃除|洗濯|勉強|宿題|買い物|支払い|振込";
const DAYPART_TIME = `(?:${P})${D}{1,2}(?:時|:|：)`;
const E =
  "(?:に(?!は|も|て|まで|かけて)" +
  `|の(?!(?:${P}|夕)(?!${D}{1,2}(?:時|:|：)))(?!うち|方|前|後|頃|間|ため|こと)` +
  "|は" +
  `|(?=$|\\s|[、。，．,.!?！？;；:：()（）「」『』\\[\\]/・\\-]|[A-Za-z]|[\\u30a0-\\u30ff]|${D}|${DAYPART_TIME}|${T}))`;
const A = "(?:ほど|くらい|ぐらい|程度)?";
const MINUTES = `(?:(?<min>${D}{1,2})分|(?<half>半))?`;

const isFullWidthFigure = (code: number) => (code >= 0xff10 && code <= 0xff19) || code === 0xff0e; // ０-９ and ．

/** Full-width digits as ASCII, then the number; a single numeral 一 to 十 is 1 to 10. No pattern
 *  here: one only this rarely met would be compiled on the keystroke that first meets it. */
function count(text: string): number {
  const numeral = NUMERALS.indexOf(text);
  if (text.length === 1 && numeral >= 0) return numeral + 1;
  let ascii = "";
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    ascii += isFullWidthFigure(code) ? String.fromCharCode(code - 0xfee0) : text[i];
  }
  return Number(ascii);
}

function rule(
  stage: number,
  field: RecognizedField,
  body: string,
  resolve: (g: Record<string, string | undefined>, ctx: RecognitionContext) => Resolved,
): RecognitionRule {
  return {
    stage,
    field,
    pattern: new RegExp(body, "gu"),
    resolve: (m, ctx) => resolve(m.groups ?? {}, ctx),
    onImage: false,
    ja: true,
  };
}

const minutesOf = (g: Record<string, string | undefined>) =>
  g.half !== undefined ? 30 : g.min !== undefined ? count(g.min) : 0;

export function japaneseRules(variant: JapaneseVariant): RecognitionRule[] {
  const local = variant === "local";
  const relative = RELATIVE.filter(([, , ownOnly]) => local || !ownOnly);
  const offsets = new Map(relative.map(([word, offset]) => [word, offset]));
  const relativeAlt = byLength(relative.map(([word]) => word)).join("|");
  return [
    rule(0.5, "day", `${S}(?<w>${relativeAlt})${E}`, (g, ctx) => ctx.addDays(offsets.get(g.w ?? "") ?? 0)),
    rule(0.5, "day", `${S}(?:(?<week>再来週|来週|今週)の?)?(?<wd>[${WEEKDAYS}])曜${local ? "日?" : "日"}${E}`, (g, ctx) => {
      const w = WEEKDAYS.indexOf(g.wd ?? "");
      if (g.week === undefined) return weekdayDate(ctx, w, null);
      return ctx.addDays(7 * (WEEKS[g.week] ?? 0) - ctx.dow0 + ((w + 6) % 7));
    }),
    rule(0.5, "day", `${S}(?<week>再来週|来週)${E}`, (g, ctx) => ctx.addDays(7 * (WEEKS[g.week ?? ""] ?? 0) - ctx.dow0)),
    rule(0.5, "day", `${R}(?<n>${C})(?<unit>日|週間)後${E}`, (g, ctx) =>
      ctx.addDays(count(g.n ?? "") * (g.unit === "週間" ? 7 : 1)),
    ),
    rule(
      0.5,
      "day",
      `${R}(?:(?<y>${D}{4})年)?(?<mo>${D}{1,2})月(?<d>${D}{1,2})日(?:[（(][${WEEKDAYS}][）)])?${E}`,
      (g, ctx) => {
        const year = g.y === undefined ? undefined : count(g.y);
        const date = dayMonthDate(ctx, count(g.d ?? ""), count(g.mo ?? ""), year);
        return date ? localDateText(date) : undefined;
      },
    ),
    rule(0.6, "time", `${S}正午${E}`, () => "12:00"),
    rule(0.6, "time", `${R}(?<h>${D}{1,2})[:：](?<m>${D}{2})(?![0-9０-９:：])${E}`, (g) =>
      clockText(count(g.h ?? ""), count(g.m ?? "")),
    ),
    rule(0.6, "time", `${S}(?<part>${P})の?(?<h>${D}{1,2})時${MINUTES}${E}`, (g) => {
      const h = count(g.h ?? "");
      const m = minutesOf(g);
      if (h > 12 || m > 59) return undefined;
      if (g.part === "午前" || g.part === "朝") return clockText(h % 12, m);
      if (g.part === "夜" || g.part === "深夜") return clockText(h >= 6 && h <= 11 ? h + 12 : h % 12, m);
      return h === 0 ? undefined : clockText((h % 12) + 12, m);
    }),
    rule(0.6, "time", `(?<![0-9０-９朝昼夜晩前後方夕])${R}(?<h>${D}{1,2})時${MINUTES}${E}`, (g) =>
      clockText(count(g.h ?? ""), minutesOf(g)),
    ),
    rule(0.7, "duration", `${R}(?<n>${C})時間${MINUTES}${A}${E}`, (g) =>
      minutesInRange(count(g.n ?? "") * 60 + minutesOf(g)),
    ),
    rule(0.7, "duration", `${R}(?<n>${D}{1,2}[.．]${D})時間${A}${E}`, (g) => minutesInRange(count(g.n ?? "") * 60)),
    rule(0.7, "duration", `${S}半時間${A}${E}`, () => 30),
    rule(0.7, "duration", `${R}(?<n>${C})分間?${A}${E}`, (g) => minutesInRange(count(g.n ?? ""))),
  ];
}
