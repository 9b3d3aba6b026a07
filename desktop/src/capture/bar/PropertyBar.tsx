import "./bar.css";
import { Fragment, type ComponentChildren, type JSX } from "preact";
import { useState } from "preact/hooks";
import { useLocale } from "../../i18n/LocaleProvider";
import type { OfferedList } from "../account";
import type { Change } from "./changes";
import { Chip } from "./Chip";
import { CHIP_FIELD, chipLayout, chipView, type BarValue, type RecognizableField, type Recognized } from "./chips";
import { BellIcon, CalendarClockIcon, CalendarIcon, ClockIcon, EllipsisIcon, PriorityIcon, RepeatIcon, TimerIcon } from "./icons";
import { ListPicker } from "./ListPicker";
import { ChipPopover } from "./ChipPopover";
import { PopoverWarmup } from "./PopoverWarmup";
import { TagPicker } from "./TagPicker";
import type { ChipKey } from "./texts";
import { usePropertyBarOpen } from "./usePropertyBarOpen";

export interface PropertyBarProps {
  /** The effective draft. */
  value: BarValue;
  today: string;
  durationChosen: boolean;
  recognized?: Recognized;
  lists: readonly OfferedList[];
  /** A partial record for the page to merge into the draft. */
  onChange: (change: Change) => void;
  /** Whether a chip's popover, or the list menu or tag picker, is open. */
  onOpen: (open: { popover: boolean; menu: boolean }) => void;
  /** Counts the window's openings: each one starts with no popover open. */
  opening?: number;
  /** Put first in the date, time and duration popovers while that field is recognised. */
  recognitionSlot?: (field: RecognizableField, close: () => void) => ComponentChildren;
}

const ICONS: Record<Exclude<ChipKey, "priority">, () => JSX.Element> = {
  date: CalendarIcon,
  time: ClockIcon,
  duration: TimerIcon,
  deadline: CalendarClockIcon,
  repeat: RepeatIcon,
  reminder: BellIcon,
};

const NO_RECOGNITION: Recognized = {};

export function PropertyBar(props: PropertyBarProps) {
  const { t, locale } = useLocale();
  // Stays pressed while the form is shown; the form is built anew after the settings view.
  const [more, setMore] = useState(false);
  const { open, anchor, close, toggle } = usePropertyBarOpen(more, props.onOpen, props.opening ?? 0);
  const { value, today } = props;
  const ctx = { today, locale, durationChosen: props.durationChosen, recognized: props.recognized ?? NO_RECOGNITION };

  const chip = (key: ChipKey) => {
    const view = chipView(key, value, ctx, open === key, t);
    const Icon = key === "priority" ? null : ICONS[key];
    const field = CHIP_FIELD[key];
    return (
      <Fragment key={key}>
        <Chip
          classes={view.classes}
          label={view.label}
          tooltip={view.tooltip}
          icon={Icon ? <Icon /> : <PriorityIcon priority={value.priority} />}
          text={view.shown}
          filled={view.filled}
          open={open === key}
          buttonRef={anchor(key)}
          onPress={() => toggle(key)}
        />
        {open === key && (
          <ChipPopover
            chip={key}
            anchor={anchor(key)}
            value={value}
            today={today}
            onChange={props.onChange}
            onClose={close}
            lead={field && ctx.recognized[field] !== undefined && props.recognitionSlot?.(field, () => close(true))}
          />
        )}
      </Fragment>
    );
  };

  const layout = chipLayout(value, more);
  return (
    <div class="task-properties task-properties-composer" onClick={(e) => e.stopPropagation()}>
      {layout.leading.map(chip)}
      <ListPicker
        list={value.list}
        lists={props.lists}
        open={open === "list"}
        buttonRef={anchor("list")}
        onToggle={() => toggle("list")}
        onClose={close}
        onList={(list) => props.onChange({ list })}
      />
      <TagPicker
        tags={value.tags ?? []}
        open={open === "tags"}
        buttonRef={anchor("tags")}
        onToggle={() => toggle("tags")}
        onClose={close}
        onTags={(tags) => props.onChange({ tags })}
      />
      {layout.trailing.map(chip)}
      {layout.more && (
        <button
          type="button"
          class="property-trigger property-composer property-more"
          aria-expanded="false"
          onClick={() => setMore(true)}
        >
          <EllipsisIcon />
          <span class="property-name">{t("property.more")}</span>
        </button>
      )}
      <PopoverWarmup value={value} today={today} />
    </div>
  );
}
