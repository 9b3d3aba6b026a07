import type { ComponentChildren } from "preact";
import type { Ref } from "preact";
import { useRef } from "preact/hooks";
import { Tooltip, useTooltip } from "./Tooltip";
import { assignRef } from "./refs";

export interface ChipProps {
  classes: string;
  label: string;
  tooltip: string;
  icon: ComponentChildren;
  /** The value when filled, else the chip's name. */
  text: string;
  filled: boolean;
  open: boolean;
  buttonRef: Ref<HTMLButtonElement>;
  onPress: () => void;
}

export function Chip(props: ChipProps) {
  const own = useRef<HTMLButtonElement | null>(null);
  const tip = useTooltip(props.open);
  const setRef = (el: HTMLButtonElement | null) => {
    own.current = el;
    assignRef(props.buttonRef, el);
  };
  return (
    <>
      <button
        ref={setRef}
        type="button"
        class={props.classes}
        aria-label={props.label}
        aria-haspopup="dialog"
        aria-expanded={props.open}
        onClick={props.onPress}
        {...tip.handlers}
      >
        {props.icon}
        <span class={props.filled ? "property-value" : "property-name"}>{props.text}</span>
      </button>
      {tip.shown && <Tooltip anchor={own} text={props.tooltip} />}
    </>
  );
}
