// A table's slots as the alternations its rules are built from, for one page.
import { TABLES } from "./tables";
import type { RecognitionTable, WordList } from "./tables/types";
import { tableGuard, type GuardParts } from "./frame";
import { activeEntries, activeWords, alternation, parseEntry, slot, wholeMatcher, type WordFilter } from "./words";

export interface PreparedTable {
  table: RecognitionTable;
  own: boolean;
  filter: WordFilter;
  guard: GuardParts;
  /** ⟨n⟩: a count of up to three digits or a number word. */
  count: string;
  countValue(text: string): number;
  numberWords: string | null;
  words(list: WordList | undefined): string | null;
  /** ⟨dprefix⟩ */
  durationPrefix: string | null;
  /** ⟨sep⟩ between hour and minutes, or null. */
  separator: string | null;
  /** ⟨marks⟩ after the hour, or null. */
  marks: string | null;
  hMark: boolean;
  /** Plain weekdays as named groups wd0 to wd6, or null. */
  weekday: string | null;
  boundWeekday: string | null;
  /** N: not directly after a `weekdayNotAfter` word. */
  notAfter: string;
  /** `next`, `this`, `coming` as the named groups next, this, coming, or null. */
  modifier: string | null;
  weekdayOf(groups: Record<string, string | undefined>): number;
  months: string | null;
  monthOf(text: string): number;
  isWeekUnit(text: string): boolean;
  isHourUnit(text: string): boolean;
}

function weekdayGroups(table: RecognitionTable, filter: WordFilter, bound: boolean): string | null {
  const groups: string[] = [];
  (table.weekdays ?? []).forEach((list, index) => {
    const entries = activeEntries(list, filter).filter((e) => e.bound === bound);
    const alt = alternation(entries.map((e) => e.word));
    if (alt) groups.push(`(?<wd${index}>${alt})`);
  });
  return groups.length ? `(?:${groups.join("|")})` : null;
}

export function prepareTable(table: RecognitionTable, filter: WordFilter): PreparedTable {
  const words = (list: WordList | undefined) => slot(list, filter);
  const numbers = new Map<string, number>();
  const numberList: string[] = [];
  for (const [raw, value] of table.numbers ?? []) {
    const [word] = activeWords([raw], filter);
    if (word === undefined) continue;
    numberList.push(word);
    if (!numbers.has(word.toLowerCase())) numbers.set(word.toLowerCase(), value);
  }
  const numberWords = alternation(numberList);
  const clock = table.clock ?? {};
  const hMark = filter.own && clock.hMark === true;
  const hourMark = words(clock.hourMark);
  const hourWord = words(clock.hourWord);
  const separator = [
    ...(clock.dot ? ["[.]"] : []),
    ...(hMark ? [`\\s*(?:${hourWord ? `${hourWord}|` : ""}h)\\s*`] : []),
    ...(hourMark ? [`\\s*${hourMark}\\s*`] : []),
  ];
  const marks = alternation([
    ...activeWords(clock.hourMark, filter),
    ...activeWords(clock.hourWord, filter),
    ...(hMark ? ["h"] : []),
  ]);
  const shared = TABLES.flatMap((t) =>
    (t.duration?.prefix ?? []).filter((w) => !parseEntry(w).ownOnly),
  );
  const modifiers = (
    [
      ["next", table.next],
      ["this", table.this],
      ["coming", table.coming],
    ] as const
  ).flatMap(([name, list]) => {
    const alt = words(list);
    return alt ? [`(?<${name}>${alt})`] : [];
  });
  const notAfter = words(table.weekdayNotAfter);
  const monthTests = (table.months ?? []).map((list) => wholeMatcher(activeWords(list, filter)));
  const weekUnit = wholeMatcher(activeWords(table.weekUnits, filter));
  const hourUnit = wholeMatcher(activeWords(table.duration?.hours, filter));
  return {
    table,
    own: filter.own,
    filter,
    guard: tableGuard(table, filter),
    count: numberWords ? `(?:\\d{1,3}|${numberWords})` : "\\d{1,3}",
    countValue: (text) => numbers.get(text.toLowerCase()) ?? Number(text.replace(",", ".")),
    numberWords,
    words,
    durationPrefix: alternation([...shared, ...activeWords(table.duration?.prefix, filter)]),
    separator: separator.length ? `(?:${separator.join("|")})` : null,
    marks,
    hMark,
    weekday: weekdayGroups(table, filter, false),
    boundWeekday: weekdayGroups(table, filter, true),
    notAfter: notAfter ? `(?<!(?<![\\p{L}\\p{N}_])${notAfter}\\s+)` : "",
    modifier: modifiers.length ? `(?:${modifiers.join("|")})` : null,
    weekdayOf: (groups) => {
      for (let i = 0; i < 7; i++) if (groups[`wd${i}`] !== undefined) return i;
      return -1;
    },
    months: alternation((table.months ?? []).flatMap((list) => activeWords(list, filter))),
    monthOf: (text) => monthTests.findIndex((test) => test(text)) + 1,
    isWeekUnit: weekUnit,
    isHourUnit: hourUnit,
  };
}
