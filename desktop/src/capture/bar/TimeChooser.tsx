import type { JSX } from "preact";
import { useLayoutEffect, useRef, useState, type RefObject } from "preact/compat";
import { useLocale } from "../../i18n/LocaleProvider";
import { NO_TIME, timeChange } from "./changes";
import type { ContentProps } from "./choices";
import { CheckIcon } from "./icons";
import { Heading } from "./Option";
import { activeOption, parseTypedTime, TIME_OPTIONS } from "./timeText";

/** A typed time or one of 96 quarter hours; the text field is the popover's first focus. */
export function TimeChooser({ value, today, choose, input }: ContentProps & { input: RefObject<HTMLInputElement> }) {
  const { t } = useLocale();
  const time = value.time;
  const [text, setText] = useState(time);
  const [tried, setTried] = useState(false);
  const [active, setActive] = useState(() => activeOption(time, new Date()));
  const list = useRef<HTMLDivElement>(null);

  const optionAt = (i: number) => list.current?.children[i] as HTMLElement | undefined;
  useLayoutEffect(() => {
    const next = activeOption(time, new Date());
    setText(time);
    setTried(false);
    setActive(next);
    const box = list.current;
    const option = optionAt(next);
    if (box && option) box.scrollTop = option.offsetTop - (box.clientHeight - option.offsetHeight) / 2;
  }, [time]);

  const pick = (chosen: string) => choose(timeChange(chosen, value.day, today));
  const invalid = tried && text.trim() !== "" && parseTypedTime(text) === null;

  const onFieldKey = (e: JSX.TargetedKeyboardEvent<HTMLInputElement>) => {
    if (e.key === "Enter") {
      setTried(true);
      const typed = parseTypedTime(text);
      if (typed !== null) pick(typed);
    } else if (e.key === "ArrowDown") {
      e.preventDefault();
      optionAt(active)?.focus();
    }
  };

  const onListKey = (e: JSX.TargetedKeyboardEvent<HTMLDivElement>) => {
    const last = TIME_OPTIONS.length - 1;
    // The focused option, read from the page: keys can come faster than renders.
    const focused = [...(list.current?.children ?? [])].indexOf(document.activeElement as Element);
    const at = focused >= 0 ? focused : active;
    const moves: Record<string, number> = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: last };
    if (e.key in moves) {
      e.preventDefault();
      const next = Math.max(0, Math.min(last, moves[e.key]!));
      setActive(next);
      const option = optionAt(next);
      option?.focus();
      option?.scrollIntoView({ block: "nearest" });
    } else if (e.key === "Enter" || e.key === " ") {
      e.preventDefault();
      pick(TIME_OPTIONS[at]!);
    }
  };

  return (
    <>
      <Heading text={t("property.start")} />
      <input
        ref={input}
        class="time-picker-input"
        placeholder={t("time.placeholder")}
        aria-label={t("property.chooseTime")}
        aria-invalid={invalid}
        value={text}
        onInput={(e) => {
          setText(e.currentTarget.value);
          setTried(false);
        }}
        onKeyDown={onFieldKey}
      />
      {invalid && (
        <p class="time-picker-error" role="alert">
          {t("time.invalid")}
        </p>
      )}
      <div ref={list} class="time-picker-list" role="listbox" aria-label={t("property.start")} onKeyDown={onListKey}>
        {TIME_OPTIONS.map((option, i) => (
          <div
            key={option}
            role="option"
            class="time-picker-option"
            aria-selected={option === time}
            tabIndex={i === active ? 0 : -1}
            onClick={() => pick(option)}
            onFocus={() => setActive(i)}
          >
            <span>{option}</span>
            {option === time && <CheckIcon />}
          </div>
        ))}
      </div>
      {time !== "" && (
        <button type="button" class="time-picker-clear" onClick={() => choose(NO_TIME)}>
          {t("property.noTime")}
        </button>
      )}
    </>
  );
}
