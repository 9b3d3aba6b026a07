// The three rules drawn from all tables of a page at once.
import { clockReading, localDateText, noonOn } from "./calendar";
import { framedRule, NO_GUARD, type GuardParts } from "./frame";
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
    rules.push(
      framedRule(10, "day", relativeAlt, ownGuard, (m, ctx) => {
        const offset = offsets.get(relativeKey(m[0]));
        return offset === undefined ? undefined : ctx.addDays(offset);
      }),
    );
  }
  rules.push(
    framedRule(14, "day", "\\d{4}-\\d{2}-\\d{2}", NO_GUARD, (m) => {
      const [y, mo, d] = m[0].split("-").map(Number) as [number, number, number];
      return localDateText(noonOn(y, mo - 1, d)) === m[0] ? m[0] : undefined;
    }),
  );
  const marks = listed.flatMap(({ table, filter }) => activeWords(table.clock?.hourMark, filter));
  const suffix = alternation(["am", "pm", ...marks]);
  const clock = `(?<h>\\d{1,2}):(?<m>\\d{2})(?:\\s*(?<s>${suffix}))?(?![.:]\\d)`;
  rules.push(
    framedRule(8, "time", clock, ownGuard, (m) => clockReading(Number(m.groups?.h), Number(m.groups?.m), m.groups?.s)),
  );
  return rules;
}
