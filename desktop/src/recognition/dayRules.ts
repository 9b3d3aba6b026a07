// A table's day rules: next week, fixed offsets, "in N days", weekdays and day-month dates.
import { dayMonthDate, localDateText, weekdayDate, type WeekdayModifier } from "./calendar";
import type { PreparedTable } from "./prepared";
import { optionalBefore, tableRule, template, type Groups } from "./rule";
import { BLOCK, type RecognitionContext, type RecognitionRule } from "./types";
import { activeWords, alternation, WORD_END } from "./words";

function modifierOf(g: Groups): WeekdayModifier {
  if (g.next !== undefined) return "next";
  if (g.this !== undefined) return "this";
  if (g.coming !== undefined) return "coming";
  return null;
}

function weekdayRules(p: PreparedTable, weekday: string, bound: boolean): RecognitionRule[] {
  const { table } = p;
  const on = p.words(table.weekdayOn);
  const nextAfter = p.words(table.nextAfter);
  const mods = p.modifier ? `${p.modifier}\\s+` : "";
  const resolve = (g: Groups, _m: RegExpExecArray, ctx: RecognitionContext) =>
    weekdayDate(ctx, p.weekdayOf(g), modifierOf(g));
  const nextWeek = (g: Groups, _m: RegExpExecArray, ctx: RecognitionContext) =>
    weekdayDate(ctx, p.weekdayOf(g), "next");
  const rules: RecognitionRule[] = [];
  if (nextAfter) {
    rules.push(tableRule(p, 12, "day", true, `${optionalBefore(on)}${weekday}\\s+${nextAfter}`, nextWeek));
  }
  if (!bound) {
    const body = `${optionalBefore(on)}${mods ? `(?:${mods})?` : ""}${p.notAfter}${weekday}`;
    rules.push(tableRule(p, 13, "day", true, body, resolve));
    return rules;
  }
  if (on) {
    const body = `${on}\\s+${mods ? `(?:${mods})?` : ""}${p.notAfter}${weekday}`;
    rules.push(tableRule(p, 13, "day", true, body, resolve));
  }
  if (mods) rules.push(tableRule(p, 13, "day", true, `${mods}${p.notAfter}${weekday}`, resolve));
  const context = p.words(table.weekdayContext);
  const confirmed = [
    "\\s*$",
    "\\s*[,.;:!?](?:\\s|$)",
    "\\s+\\d",
    ...(context ? [`\\s+${context}${WORD_END}`] : []),
  ];
  rules.push(tableRule(p, 13, "day", true, `${p.notAfter}${weekday}(?=${confirmed.join("|")})`, resolve));
  return rules;
}

/** After the durations (stages 1 to 4), before the first clock rule (stage 5). */
const IN_N_DAYS_STAGE = 4.5;

export function dayRules(p: PreparedTable): RecognitionRule[] {
  const { table, filter } = p;
  const rules: RecognitionRule[] = [];
  const nextWeek = p.words(table.nextWeek);
  if (nextWeek) rules.push(tableRule(p, 9, "day", true, nextWeek, (_g, _m, ctx) => ctx.addDays(7 - ctx.dow0)));
  for (const entry of table.plus ?? []) {
    const words = p.words(entry.words);
    if (words) rules.push(tableRule(p, 9, "day", true, words, (_g, _m, ctx) => ctx.addDays(entry.days)));
  }
  const units = alternation([...activeWords(table.dayUnits, filter), ...activeWords(table.weekUnits, filter)]);
  if (units) {
    // Ahead of every clock rule, as "in 2 hours" is masked ahead of them: an at-word of another
    // table ("a" in "daqui a 2 semanas", "om" in "om 2 dagar") would take the count as an hour.
    for (const t of table.inN ?? []) {
      const body = template(t, `(?<n>${p.count})`, `(?<u>${units})`);
      rules.push(
        tableRule(p, IN_N_DAYS_STAGE, "day", false, body, (g, _m, ctx) => {
          const n = g.n === undefined ? 1 : p.countValue(g.n);
          return ctx.addDays(n * (p.isWeekUnit(g.u ?? "") ? 7 : 1));
        }),
      );
    }
  }
  if (p.weekday) rules.push(...weekdayRules(p, p.weekday, false));
  if (p.boundWeekday) rules.push(...weekdayRules(p, p.boundWeekday, true));

  if (p.months) {
    const prefix = optionalBefore(p.words(table.datePrefix));
    const ordinal = table.ordinal ? `(?:${table.ordinal})` : null;
    const of = optionalBefore(p.words(table.dateOf));
    const resolveDate = (g: Groups, _m: RegExpExecArray, ctx: RecognitionContext) => {
      const date = dayMonthDate(ctx, Number(g.d), p.monthOf(g.month ?? ""), g.y === undefined ? undefined : Number(g.y));
      if (!date) return undefined;
      const weekday = p.weekdayOf(g);
      if (weekday >= 0 && date.getDay() !== weekday) return BLOCK;
      return localDateText(date);
    };
    let lead = "";
    if (table.dateWeekday && p.weekday) {
      const onOrPrefix = alternation([
        ...activeWords(table.weekdayOn, filter),
        ...activeWords(table.datePrefix, filter),
      ]);
      lead = `${optionalBefore(onOrPrefix)}(?:${p.weekday},?\\s+)?`;
    }
    const dayFirst =
      `${lead}${prefix}(?<d>\\d{1,2})(?:${ordinal ? `${ordinal}|` : ""}\\.)?\\s+${of}` +
      `(?<month>${p.months})(?:\\s+${of}(?<y>\\d{4}))?`;
    rules.push(tableRule(p, 12.5, "day", true, dayFirst, resolveDate));
    if (table.monthFirst) {
      const monthFirst = `${prefix}(?<month>${p.months})\\s+(?<d>\\d{1,2})${ordinal ? `${ordinal}?` : ""}(?:,?\\s+(?<y>\\d{4}))?`;
      rules.push(tableRule(p, 12.5, "day", true, monthFirst, resolveDate));
    }
  }
  return rules;
}
