// The three rules drawn from all tables of a page at once.
import { clockReading, localDateText, noonOn } from "./calendar";
import { framed, NO_GUARD, type GuardParts } from "./frame";
import type { RecognitionTable, RelativeWords } from "./tables/types";
import type { RecognitionRule } from "./types";
import { activeWords, alternation, type WordFilter } from "./words";

export interface ListedTable {
  table: RecognitionTable;
  filter: WordFilter;
}

const OFFSETS: readonly (readonly [keyof RelativeWords, number])[] = [
  ["beforeYesterday", -2],
  ["yesterday", -1],
  ["today", 0],
  ["tomorrow", 1],
  ["afterTomorrow", 2],
];

const relativeKey = (text: string) => text.toLowerCase().replace(/\s+/g, " ").replace(/’/g, "'");

export function crossTableRules(listed: readonly ListedTable[], ownGuard: GuardParts): RecognitionRule[] {
  const offsets = new Map<string, number>();
  const relative: string[] = [];
  for (const { table, filter } of listed) {
    for (const [slot, offset] of OFFSETS) {
      for (const word of activeWords(table.relative?.[slot], filter)) {
        relative.push(word);
        const key = relativeKey(word);
        if (!offsets.has(key)) offsets.set(key, offset);
      }
    }
  }
  const rules: RecognitionRule[] = [];
  const relativeAlt = alternation(relative);
  if (relativeAlt) {
    rules.push({
      stage: 10,
      field: "day",
      ...framed(relativeAlt, ownGuard),
      resolve: (m, ctx) => {
        const offset = offsets.get(relativeKey(m[0]));
        return offset === undefined ? undefined : ctx.addDays(offset);
      },
      ja: false,
    });
  }
  rules.push({
    stage: 14,
    field: "day",
    ...framed("\\d{4}-\\d{2}-\\d{2}", NO_GUARD),
    resolve: (m) => {
      const [y, mo, d] = m[0].split("-").map(Number) as [number, number, number];
      return localDateText(noonOn(y, mo - 1, d)) === m[0] ? m[0] : undefined;
    },
    ja: false,
  });
  const marks = listed.flatMap(({ table, filter }) => activeWords(table.clock?.hourMark, filter));
  const suffix = alternation(["am", "pm", ...marks]);
  rules.push({
    stage: 8,
    field: "time",
    ...framed(`(?<h>\\d{1,2}):(?<m>\\d{2})(?:\\s*(?<s>${suffix}))?(?![.:]\\d)`, ownGuard),
    resolve: (m) => clockReading(Number(m.groups?.h), Number(m.groups?.m), m.groups?.s),
    ja: false,
  });
  return rules;
}
