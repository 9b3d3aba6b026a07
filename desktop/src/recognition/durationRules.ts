// A table's duration rules, with the masking of "in N hours" before them.
import type { PreparedTable } from "./prepared";
import { minutesInRange, optionalBefore, tableRule, template } from "./rule";
import type { RecognitionRule } from "./types";
import { alternation, activeWords } from "./words";

export function durationRules(p: PreparedTable): RecognitionRule[] {
  const { table, filter } = p;
  const d = table.duration ?? {};
  const hours = p.words(d.hours);
  const minutes = p.words(d.minutes);
  const units = alternation([...activeWords(d.hours, filter), ...activeWords(d.minutes, filter)]);
  const prefix = optionalBefore(p.durationPrefix);
  const rules: RecognitionRule[] = [];
  if (units) {
    // "in 2 hours" is a point in time, not a duration; nothing reads it.
    for (const t of table.inN ?? []) {
      rules.push(tableRule(p, 0, null, false, template(t, p.count, units), () => undefined));
    }
  }
  const hoursAndMinutes = (g: Record<string, string | undefined>) => {
    const m = Number(g.m);
    return m < 60 ? minutesInRange(Number(g.h) * 60 + m) : undefined;
  };
  if (hours && minutes) {
    const and = optionalBefore(p.words(d.and));
    const body = `${prefix}(?<h>\\d{1,2})\\s*${hours}\\s*${and}(?<m>\\d{1,2})\\s*${minutes}`;
    rules.push(tableRule(p, 1, "duration", false, body, hoursAndMinutes));
  }
  if (p.own && d.hmCombo && hours) {
    const body = `${prefix}(?<h>\\d{1,2})\\s*${hours}\\s*(?<m>\\d{2})`;
    rules.push(tableRule(p, 1, "duration", false, body, hoursAndMinutes));
  }
  const half = p.words(d.half);
  if (half) rules.push(tableRule(p, 2, "duration", false, `${prefix}${half}`, () => 30));
  if (units) {
    const count = `\\d{1,3}(?:[.,]\\d{1,2})?${p.numberWords ? `|${p.numberWords}` : ""}`;
    const suffix = p.words(d.suffix);
    const body = `${prefix}(?<n>${count})\\s*(?<u>${units})\\.?${suffix ? `(?:\\s+${suffix})?` : ""}`;
    rules.push(
      tableRule(p, 3, "duration", false, body, (g) =>
        minutesInRange(p.countValue(g.n ?? "") * (p.isHourUnit(g.u ?? "") ? 60 : 1)),
      ),
    );
  }
  const oneHour = p.words(d.oneHour);
  if (oneHour) rules.push(tableRule(p, 4, "duration", false, oneHour, () => 60));
  return rules;
}
