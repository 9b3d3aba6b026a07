// The texts the property bar shows for a task's properties.
import type { TextKey } from "../../../locales/en";
import type { Translate } from "../../i18n/translate";
import { addDays, localNoon } from "../../task/dates";
import type { Priority } from "../../task/schema";

export type ChipKey = "date" | "time" | "duration" | "priority" | "deadline" | "repeat" | "reminder";

export const CHIP_NAME: Record<ChipKey, TextKey> = {
  date: "property.date",
  time: "property.time",
  duration: "property.duration",
  priority: "property.priority",
  deadline: "property.deadline",
  repeat: "property.repeat",
  reminder: "property.reminder",
};

const TOOLTIP_LABEL: Partial<Record<ChipKey, TextKey>> = {
  date: "property.plan",
  time: "property.start",
  duration: "property.setAside",
};

export const tooltipLabel = (key: ChipKey): TextKey => TOOLTIP_LABEL[key] ?? CHIP_NAME[key];

export const PRIORITY_LABEL: Record<Priority, TextKey> = {
  none: "priority.none",
  urgent: "priority.urgent",
  high: "priority.high",
  medium: "priority.medium",
  low: "priority.low",
};

const shortDates = new Map<string, Intl.DateTimeFormat>();

function shortDate(text: string, locale: string): string {
  let format = shortDates.get(locale);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, { month: "short", day: "numeric" });
    shortDates.set(locale, format);
  }
  const at = localNoon(text);
  // The date field hands over years up to 275760, whose noon may lie past the last instant
  // a Date holds; such a day shows as typed, and submit refuses it.
  return Number.isNaN(at.getTime()) ? text : format.format(at);
}

export function dateText(day: string, today: string, locale: string, t: Translate): string {
  if (day === today) return t("nav.today");
  if (day === addDays(today, 1)) return t("day.tomorrow");
  return shortDate(day, locale);
}

export function durationText(minutes: number, t: Translate): string {
  if (minutes < 60) return t("property.minutes", { count: minutes });
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  return rest === 0 ? t("duration.hours", { hours }) : t("duration.hoursMinutes", { hours, minutes: rest });
}

export function reminderText(minutes: number | null | undefined, t: Translate): string {
  if (minutes == null) return t("reminder.off");
  if (minutes === 0) return t("reminder.atStart");
  return t("reminder.before", { count: minutes });
}

export function repeatText(repeat: string | null | undefined, t: Translate): string {
  if (repeat === "daily") return t("repeat.daily");
  if (repeat === "weekly") return t("repeat.weekly");
  return t("repeat.none");
}
