// The popovers whose choices are a short list: priority, duration, repeat and reminder.
import { useLocale } from "../../i18n/LocaleProvider";
import { PRIORITIES } from "../../task/schema";
import {
  DURATION_CHOICES,
  durationFieldChange,
  REMINDER_CHOICES,
  repeatChange,
  REPEAT_CHOICES,
  type Change,
} from "./changes";
import type { BarValue } from "./chips";
import { PriorityIcon } from "./icons";
import { Heading, Option } from "./Option";
import { durationText, PRIORITY_LABEL, reminderText, repeatText } from "./texts";

export interface ContentProps {
  value: BarValue;
  today: string;
  /** Sends the change and closes the popover. */
  choose: (change: Change) => void;
  /** Sends the change and leaves the popover open. */
  send: (change: Change) => void;
  close: () => void;
}

export function PriorityChoices({ value, choose }: ContentProps) {
  const { t } = useLocale();
  return (
    <>
      <Heading text={t("property.priority")} />
      {PRIORITIES.map((p) => (
        <Option key={p} pressed={value.priority === p} onPress={() => choose({ priority: p })}>
          <PriorityIcon priority={p} />
          <span>{t(PRIORITY_LABEL[p])}</span>
        </Option>
      ))}
    </>
  );
}

export function DurationChoices({ value, choose, send, close }: ContentProps) {
  const { t } = useLocale();
  return (
    <>
      <Heading text={t("property.setAside")} />
      {DURATION_CHOICES.map((d) => (
        <Option key={d} onPress={() => choose({ duration: d })}>
          <span>{durationText(d, t)}</span>
        </Option>
      ))}
      <label class="property-field">
        <span>{t("property.otherDuration")}</span>
        <input
          type="number"
          class="property-duration-input"
          aria-label={t("property.durationLabel")}
          min={5}
          max={480}
          step={5}
          defaultValue={String(value.duration)}
          onInput={(e) => send(durationFieldChange(e.currentTarget.value))}
          onKeyDown={(e) => e.key === "Enter" && close()}
        />
      </label>
    </>
  );
}

export function RepeatChoices({ value, today, choose }: ContentProps) {
  const { t } = useLocale();
  return (
    <>
      <Heading text={t("property.repeat")} hidden />
      {REPEAT_CHOICES.map((r) => (
        <Option key={String(r)} pressed={(value.repeat ?? null) === r} onPress={() => choose(repeatChange(r, value.day, today))}>
          <span>{repeatText(r, t)}</span>
        </Option>
      ))}
    </>
  );
}

export function ReminderChoices({ value, choose }: ContentProps) {
  const { t } = useLocale();
  return (
    <>
      <Heading text={t("property.reminder")} />
      <p class="property-popover-hint">{t("reminder.taskHint")}</p>
      {REMINDER_CHOICES.map((m) => (
        <Option key={String(m)} pressed={(value.reminderMinutes ?? null) === m} onPress={() => choose({ reminderMinutes: m })}>
          <span>{reminderText(m, t)}</span>
        </Option>
      ))}
    </>
  );
}
