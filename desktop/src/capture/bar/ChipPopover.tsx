import type { ComponentChildren, JSX, RefObject } from "preact";
import { useRef } from "preact/hooks";
import { useLocale } from "../../i18n/LocaleProvider";
import type { Change } from "./changes";
import { DurationChoices, PriorityChoices, ReminderChoices, RepeatChoices, type ContentProps } from "./choices";
import type { BarValue } from "./chips";
import { DayChoices, DeadlineChoices } from "./dates";
import { Popover } from "./Popover";
import { tooltipLabel, type ChipKey } from "./texts";
import { TimeChooser } from "./TimeChooser";

const CONTENT: Record<Exclude<ChipKey, "time">, (p: ContentProps) => JSX.Element> = {
  date: DayChoices,
  duration: DurationChoices,
  priority: PriorityChoices,
  deadline: DeadlineChoices,
  repeat: RepeatChoices,
  reminder: ReminderChoices,
};

export interface ChipPopoverProps {
  chip: ChipKey;
  anchor: RefObject<HTMLButtonElement>;
  value: BarValue;
  today: string;
  onChange: (change: Change) => void;
  onClose: (refocus: boolean) => void;
  /** Put before the choices: the recognised field's dismiss button. */
  lead?: ComponentChildren;
}

/** What a chip's popover holds below its lead; the time's text field is given `input`. */
export function ChipChoices({ chip, input, ...p }: ContentProps & { chip: ChipKey; input: RefObject<HTMLInputElement> }) {
  const Content = chip === "time" ? null : CONTENT[chip];
  return Content ? <Content {...p} /> : <TimeChooser {...p} input={input} />;
}

/** A chip's popover: its heading names it, and "choose" sends a change and closes it. */
export function ChipPopover({ chip, anchor, value, today, onChange, onClose, lead }: ChipPopoverProps) {
  const { t } = useLocale();
  const timeInput = useRef<HTMLInputElement>(null);
  return (
    <Popover
      anchor={anchor}
      class={`property-popover property-popover-${chip}`}
      label={t(tooltipLabel(chip))}
      initialFocus={chip === "time" ? timeInput : undefined}
      onClose={onClose}
    >
      {lead}
      <ChipChoices
        chip={chip}
        input={timeInput}
        value={value}
        today={today}
        send={onChange}
        close={() => onClose(true)}
        choose={(change) => {
          onChange(change);
          onClose(true);
        }}
      />
    </Popover>
  );
}
