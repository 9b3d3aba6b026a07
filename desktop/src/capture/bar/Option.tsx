import type { ComponentChildren } from "preact";
import { CheckIcon } from "./icons";

export interface OptionProps {
  /** Absent for an action that is not one of a set of choices. */
  pressed?: boolean;
  onPress: () => void;
  disabled?: boolean;
  class?: string;
  children: ComponentChildren;
}

/** One choice of a popover, with a check mark while it is the current one. */
export function Option({ pressed, onPress, disabled, class: extra, children }: OptionProps) {
  return (
    <button
      type="button"
      class={extra ? `property-option ${extra}` : "property-option"}
      aria-pressed={pressed}
      disabled={disabled}
      onClick={onPress}
    >
      {children}
      {pressed !== undefined && (
        <span class="property-check" hidden={!pressed}>
          <CheckIcon />
        </span>
      )}
    </button>
  );
}

export function Heading({ text, hidden }: { text: string; hidden?: boolean }) {
  return <p class={hidden ? "property-popover-heading visually-hidden" : "property-popover-heading"}>{text}</p>;
}
