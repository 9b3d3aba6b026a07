// The date and deadline popovers: three quick days and a date field.
import type { JSX } from "preact";
import { useLocale } from "../../i18n/LocaleProvider";
import { CLEAR_DATE, dateFieldChange, deadlineFieldChange, QUICK_DAYS, quickDay } from "./changes";
import type { ContentProps } from "./choices";
import { Heading, Option } from "./Option";

function DateField(props: { value: string | null; onDate: (value: string) => void; close: () => void }) {
  const { t } = useLocale();
  // Every complete date is sent as it is chosen; Enter closes, as the date field can take
  // several keys (one per part) to be typed.
  return (
    <label class="property-field">
      <span class="visually-hidden">{t("property.chooseDate")}</span>
      <input
        type="date"
        class="property-date-input"
        aria-label={t("property.chooseDate")}
        value={props.value ?? ""}
        onChange={(e: JSX.TargetedEvent<HTMLInputElement>) => props.onDate(e.currentTarget.value)}
        onKeyDown={(e) => e.key === "Enter" && props.close()}
      />
    </label>
  );
}

/** Today, tomorrow and in one week. */
function QuickDays({ today, pick }: { today: string; pick: (day: string) => void }) {
  const { t } = useLocale();
  return (
    <>
      {QUICK_DAYS.map(({ key, days }) => (
        <Option key={key} onPress={() => pick(quickDay(today, days))}>
          <span>{t(key)}</span>
        </Option>
      ))}
    </>
  );
}

export function DayChoices({ value, today, choose, send, close }: ContentProps) {
  const { t } = useLocale();
  return (
    <>
      <Heading text={t("property.plan")} />
      <QuickDays today={today} pick={(day) => choose({ day })} />
      <Option onPress={() => choose(CLEAR_DATE)}>
        <span>{t("property.clearDate")}</span>
      </Option>
      <DateField value={value.day} onDate={(v) => send(dateFieldChange(v))} close={close} />
    </>
  );
}

export function DeadlineChoices({ value, today, choose, send, close }: ContentProps) {
  const { t } = useLocale();
  return (
    <>
      <Heading text={t("property.deadline")} hidden />
      <QuickDays today={today} pick={(deadline) => choose({ deadline })} />
      <DateField value={value.deadline} onDate={(v) => send(deadlineFieldChange(v))} close={close} />
      <Option onPress={() => choose({ deadline: null })}>
        <span>{t("deadline.clear")}</span>
      </Option>
    </>
  );
}
