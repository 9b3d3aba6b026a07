// The partial records the popovers send; the page merges them into the draft.
import type { Draft, ManualField } from "../../task/draft";
import { addDays } from "../../task/dates";

export type Change = Partial<Draft>;

export const CLEAR_DATE: Change = { day: null, time: "", repeat: null, reminderMinutes: null };

/** Today, tomorrow and in one week, as the date and deadline popovers offer them. */
export const QUICK_DAYS = [
  { key: "nav.today", days: 0 },
  { key: "day.tomorrow", days: 1 },
  { key: "day.oneWeek", days: 7 },
] as const;

export const quickDay = (today: string, days: number) => addDays(today, days);

/** A date field's value: a date, or the empty text once cleared. */
export const dateFieldChange = (value: string): Change => (value ? { day: value } : CLEAR_DATE);

export const deadlineFieldChange = (value: string): Change => ({ deadline: value || null });

export const timeChange = (time: string, day: string | null, today: string): Change => ({
  time,
  day: day ?? today,
});

export const NO_TIME: Change = { time: "", reminderMinutes: null };

export function repeatChange(repeat: "daily" | "weekly" | null, day: string | null, today: string): Change {
  return repeat === null ? { repeat } : { repeat, day: day ?? today };
}

/** Whatever the number field holds goes to the draft; submit refuses what is out of range. */
export function durationFieldChange(text: string): Change {
  const n = Number(text);
  return { duration: text.trim() === "" || !Number.isFinite(n) || n === 0 ? 30 : n };
}

export const DURATION_CHOICES = [15, 30, 45, 60, 90, 120] as const;
export const REMINDER_CHOICES = [null, 0, 5, 15, 30, 60] as const;
export const REPEAT_CHOICES = [null, "daily", "weekly"] as const;

const MANUAL_FIELDS: readonly ManualField[] = ["day", "time", "duration"];

/** The slot with a change merged into its draft; a day, time or duration set joins the manual set. */
export function applyChange<S extends { draft: Draft; manual: ManualField[] }>(slot: S, change: Change): S {
  const added = MANUAL_FIELDS.filter((f) => f in change && !slot.manual.includes(f));
  return {
    ...slot,
    draft: { ...slot.draft, ...change },
    manual: added.length ? [...slot.manual, ...added] : slot.manual,
  };
}
