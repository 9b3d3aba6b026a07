// Which chips the property bar shows, whether each is filled, and what it says.
import type { Translate } from "../../i18n/translate";
import type { Draft } from "../../task/draft";
import {
  CHIP_NAME,
  dateText,
  durationText,
  PRIORITY_LABEL,
  reminderText,
  repeatText,
  tooltipLabel,
  type ChipKey,
} from "./texts";

/** The fields the bar shows: the effective draft. */
export type BarValue = Pick<
  Draft,
  "day" | "time" | "duration" | "unestimated" | "priority" | "deadline" | "repeat" | "reminderMinutes" | "list" | "tags"
>;

export type RecognizableField = "day" | "time" | "duration";
/** The recognised text of each field the title set. */
export type Recognized = Partial<Record<RecognizableField, string>>;

export interface BarContext {
  today: string;
  locale: string;
  /** "duration" is in the manual field set. */
  durationChosen: boolean;
  recognized: Recognized;
}

export const CHIP_FIELD: Partial<Record<ChipKey, RecognizableField>> = {
  date: "day",
  time: "time",
  duration: "duration",
};

function isFilled(key: ChipKey, v: BarValue, ctx: BarContext): boolean {
  switch (key) {
    case "date":
      return v.day !== null;
    case "time":
      return v.time !== "";
    case "duration":
      return ctx.durationChosen || !v.unestimated || ctx.recognized.duration !== undefined;
    case "priority":
      return v.priority !== "none";
    case "deadline":
      return v.deadline !== null;
    case "repeat":
      return v.repeat != null;
    case "reminder":
      return v.reminderMinutes != null;
  }
}

export interface Layout {
  /** The chips before the list and tag pickers. */
  leading: ChipKey[];
  /** The chips after them. */
  trailing: ChipKey[];
  more: boolean;
}

export function chipLayout(v: BarValue, morePressed: boolean): Layout {
  const hasDay = v.day !== null;
  const hasTime = v.time !== "";
  const leading: ChipKey[] = hasDay ? ["date", "time", "duration", "priority"] : ["date", "duration", "priority"];
  const trailing: ChipKey[] = [];
  if (morePressed || v.deadline !== null) trailing.push("deadline");
  if (hasDay && (morePressed || v.repeat != null)) trailing.push("repeat");
  if (hasDay && hasTime && (morePressed || v.reminderMinutes != null)) trailing.push("reminder");
  const allFilledShown =
    v.deadline !== null && (!hasDay || v.repeat != null) && (!hasDay || !hasTime || v.reminderMinutes != null);
  return { leading, trailing, more: !morePressed && !allFilledShown };
}

function valueText(key: ChipKey, v: BarValue, ctx: BarContext, t: Translate): string {
  switch (key) {
    case "date":
      return v.day === null ? t("section.unplanned") : dateText(v.day, ctx.today, ctx.locale, t);
    case "time":
      return v.time === "" ? t("property.time") : v.time;
    case "duration":
      return durationText(v.duration, t);
    case "priority":
      return t(PRIORITY_LABEL[v.priority]);
    case "deadline":
      return v.deadline === null ? t("property.deadline") : dateText(v.deadline, ctx.today, ctx.locale, t);
    case "repeat":
      return repeatText(v.repeat, t);
    case "reminder":
      return reminderText(v.reminderMinutes, t);
  }
}

export interface ChipView {
  key: ChipKey;
  filled: boolean;
  classes: string;
  /** Shown on the chip: the value when filled, the chip's name when empty. */
  shown: string;
  label: string;
  tooltip: string;
}

export function chipView(key: ChipKey, v: BarValue, ctx: BarContext, open: boolean, t: Translate): ChipView {
  const filled = isFilled(key, v, ctx);
  const value = valueText(key, v, ctx, t);
  const name = t(CHIP_NAME[key]);
  const field = CHIP_FIELD[key];
  const classes = [
    "property-trigger",
    "property-composer",
    `property-${key}`,
    filled ? "is-filled" : "is-empty",
    key === "priority" ? `priority-${v.priority}` : "",
    key === "deadline" && v.deadline !== null && v.deadline < ctx.today ? "deadline-overdue" : "",
    field && ctx.recognized[field] !== undefined ? "is-recognized" : "",
    open ? "is-open" : "",
  ];
  const tip = t(tooltipLabel(key));
  return {
    key,
    filled,
    classes: classes.filter(Boolean).join(" "),
    shown: filled ? value : name,
    label: t("property.change", { property: name, value }),
    tooltip: filled || key === "duration" ? `${tip} · ${value}` : tip,
  };
}
