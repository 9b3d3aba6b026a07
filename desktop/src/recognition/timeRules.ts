// A table's clock-time rules.
import { clockReading, clockText } from "./calendar";
import type { PreparedTable } from "./prepared";
import { tableRule, type Groups } from "./rule";
import type { RecognitionRule } from "./types";
import { activeWords, alternation, wholeMatcher } from "./words";

const NOT_INSIDE_NUMBER = "(?![.:]\\d)";

export function timeRules(p: PreparedTable): RecognitionRule[] {
  const { table, filter } = p;
  const c = table.clock ?? {};
  const at = p.words(c.at);
  const marks = p.marks ? `(?:\\s*${p.marks})?` : "";
  const sepMinutes = (minutes: string) =>
    p.separator ? `(?::|${p.separator})(?<m>${minutes})` : `:(?<m>${minutes})`;
  const rules: RecognitionRule[] = [];

  const dayparts = alternation([
    ...activeWords(c.am, filter),
    ...activeWords(c.pm, filter),
    ...activeWords(c.night, filter),
  ]);
  if (at && dayparts) {
    const isAm = wholeMatcher(activeWords(c.am, filter));
    const isNight = wholeMatcher(activeWords(c.night, filter));
    const body = `${at}\\s+(?<h>\\d{1,2})(?:${sepMinutes("\\d{2}")})?${marks}\\s+(?<part>${dayparts})`;
    rules.push(
      tableRule(p, 5, "time", true, body, (g) => {
        const h = Number(g.h);
        const m = g.m === undefined ? 0 : Number(g.m);
        if (h < 1 || h > 12 || m > 59) return undefined;
        const part = g.part ?? "";
        if (isAm(part)) return clockText(h % 12, m);
        if (isNight(part)) return clockText(h >= 6 && h <= 11 ? h + 12 : h % 12, m);
        return clockText((h % 12) + 12, m);
      }),
    );
  }

  const noon = p.words(c.noon);
  if (noon) rules.push(tableRule(p, 6, "time", true, noon, () => "12:00"));
  const midnight = p.words(c.midnight);
  if (midnight) rules.push(tableRule(p, 6, "time", true, midnight, () => "00:00"));

  const reading = (g: Groups) => clockReading(Number(g.h), g.m === undefined ? 0 : Number(g.m), g.s);
  if (at) {
    const suffix = alternation([...(c.ampm ? ["am", "pm"] : []), ...activeWords(c.hourMark, filter)]);
    const colon = `${at}\\s+(?<h>\\d{1,2}):(?<m>\\d{2})${suffix ? `(?:\\s*(?<s>${suffix}))?` : ""}`;
    rules.push(tableRule(p, 7, "time", true, colon + NOT_INSIDE_NUMBER, reading));
    const minutes = p.separator ? `(?:${p.separator}(?<m>[0-5]\\d))?` : "";
    const ampm = c.ampm ? "(?:\\s*(?<s>am|pm))?" : "";
    rules.push(tableRule(p, 7, "time", true, `${at}\\s+(?<h>\\d{1,2})${minutes}${ampm}${marks}${NOT_INSIDE_NUMBER}`, reading));
  }

  if (c.ampm) {
    const body = `${at ? `(?:${at}\\s+)?` : ""}(?<h>\\d{1,2})\\s*(?<s>am|pm)`;
    rules.push(tableRule(p, 8, "time", false, body, (g) => clockReading(Number(g.h), 0, g.s)));
  }
  const hourMark = p.words(c.hourMark);
  if (hourMark) {
    const body = `(?<h>\\d{1,2})\\s*${hourMark}(?:\\s*(?<m>[0-5]\\d))?${NOT_INSIDE_NUMBER}`;
    rules.push(tableRule(p, 8, "time", true, body, reading));
  }
  if (p.hMark) {
    rules.push(tableRule(p, 8, "time", true, `(?<h>\\d{1,2})\\s*h\\s*(?<m>[0-5]\\d)${NOT_INSIDE_NUMBER}`, reading));
    rules.push(tableRule(p, 8, "time", true, `(?<h>\\d{1,2})\\s*h${NOT_INSIDE_NUMBER}`, reading));
  }
  return rules;
}
