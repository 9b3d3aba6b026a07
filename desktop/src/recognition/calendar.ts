// Dates in local time, the way every resolver reads them.
import { localDateText } from "../task/dates";
import type { RecognitionContext } from "./types";

export { localDateText };

const pad = (n: number) => String(n).padStart(2, "0");

/** Noon of a local calendar day; `new Date(y, …)` would move years below 100 into the 1900s. */
export function noonOn(year: number, monthIndex: number, day: number): Date {
  const d = new Date(2000, 0, 1, 12, 0, 0, 0);
  d.setFullYear(year, monthIndex, day);
  return d;
}

export function makeContext(reference: Date): RecognitionContext {
  const today = reference.getDay();
  const y = reference.getFullYear();
  const m = reference.getMonth();
  const d = reference.getDate();
  return {
    reference,
    today,
    dow0: (today + 6) % 7,
    addDays: (k) => localDateText(noonOn(y, m, d + k)),
  };
}

/** A day the task record can hold: 0001-01-01 to 9999-12-31. */
export function inRecordRange(day: string): boolean {
  return /^\d{4}-\d{2}-\d{2}$/.test(day) && day >= "0001-01-01";
}

export function clockText(hour: number, minute: number): string | undefined {
  if (!Number.isInteger(hour) || !Number.isInteger(minute)) return undefined;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return undefined;
  return `${pad(hour)}:${pad(minute)}`;
}

/** am/pm given: the hour must be 1 to 12; otherwise it is a 24-hour value. */
export function clockReading(hour: number, minute: number, meridiem?: string): string | undefined {
  const m = meridiem?.toLowerCase();
  if (m === "am" || m === "pm") {
    if (hour < 1 || hour > 12) return undefined;
    return clockText((hour % 12) + (m === "pm" ? 12 : 0), minute);
  }
  return clockText(hour, minute);
}

export type WeekdayModifier = "next" | "this" | "coming" | null;

/** `weekday` 0 Sunday to 6 Saturday; weeks run Monday to Sunday. */
export function weekdayDate(ctx: RecognitionContext, weekday: number, modifier: WeekdayModifier): string {
  const mondayBased = (weekday + 6) % 7;
  if (modifier === "next") return ctx.addDays(7 - ctx.dow0 + mondayBased);
  if (modifier === "this") return ctx.addDays(mondayBased - ctx.dow0);
  const ahead = (weekday - ctx.today + 7) % 7;
  return ctx.addDays(ahead === 0 ? 7 : ahead);
}

/** A day of a month (1-based), in the given year or the next such date on or after today. */
export function dayMonthDate(
  ctx: RecognitionContext,
  day: number,
  month: number,
  year?: number,
): Date | undefined {
  const build = (y: number) => {
    const date = noonOn(y, month - 1, day);
    return date.getMonth() === month - 1 && date.getDate() === day ? date : undefined;
  };
  const givenYear = year ?? ctx.reference.getFullYear();
  if (givenYear < 1000) return undefined;
  const date = build(givenYear);
  if (!date || year !== undefined) return date;
  if (localDateText(date) < localDateText(ctx.reference)) return build(givenYear + 1);
  return date;
}
