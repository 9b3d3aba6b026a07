import type { ComponentChildren, JSX } from "preact";
import { useLayoutEffect, useRef, type RefObject } from "preact/compat";
import { isInsideShell } from "../../bridge/bridge";
import { PICKER_MIN_HEIGHT } from "../windowSize";
import { useFloating } from "./useFloating";

export interface PopoverProps {
  anchor: RefObject<HTMLElement | null>;
  class: string;
  label: string;
  role?: "dialog" | "menu";
  /** Closed by the user: `refocus` when focus should go back to the anchor. */
  onClose: (refocus: boolean) => void;
  /** Takes the focus on opening; else the first pressed option, else the first control. */
  initialFocus?: RefObject<HTMLElement | null>;
  onKeyDown?: (e: JSX.TargetedKeyboardEvent<HTMLDivElement>) => void;
  children: ComponentChildren;
}

const FOCUSABLE = "button:not(:disabled), input:not(:disabled), [tabindex='0']";

/** Where a popover sits: below its anchor, aligned to the anchor's start, 6 pixels away. */
export const POPOVER_PLACEMENT = "bottom-start";
export const POPOVER_GAP = 6;

/** A box placed at `POPOVER_PLACEMENT` against its anchor. */
export function Popover(props: PopoverProps) {
  const box = useRef<HTMLDivElement>(null);
  useFloating(props.anchor, box, POPOVER_PLACEMENT, POPOVER_GAP, isInsideShell() ? PICKER_MIN_HEIGHT : 0);
  const close = useRef(props.onClose);
  close.current = props.onClose;

  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    const first =
      props.initialFocus?.current ??
      el.querySelector<HTMLElement>("[aria-pressed='true'], [aria-checked='true']") ??
      el.querySelector<HTMLElement>(FOCUSABLE);
    first?.focus({ preventScroll: true });
    const outside = (e: PointerEvent) => {
      const target = e.target as Node | null;
      if (target && !el.contains(target) && !props.anchor.current?.contains(target)) close.current(false);
    };
    document.addEventListener("pointerdown", outside, true);
    return () => document.removeEventListener("pointerdown", outside, true);
    // Focus is placed once, when the popover opens.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const onKeyDown = (e: JSX.TargetedKeyboardEvent<HTMLDivElement>) => {
    props.onKeyDown?.(e);
    if (e.key === "Escape" && !e.defaultPrevented) {
      e.preventDefault();
      close.current(true);
    } else if (e.key === "Enter" && (e.target as HTMLElement).tagName === "INPUT") {
      // Enter in a popover's field acts on the popover, never on the form around the bar.
      e.preventDefault();
    }
  };

  const onFocusOut = (e: FocusEvent) => {
    const next = e.relatedTarget as Node | null;
    if (next && !box.current?.contains(next) && !props.anchor.current?.contains(next)) close.current(false);
  };

  return (
    <div
      ref={box}
      class={props.class}
      role={props.role ?? "dialog"}
      aria-label={props.label}
      style={{ position: "fixed", left: 0, top: 0, opacity: 0 }}
      onKeyDown={onKeyDown}
      onFocusOut={onFocusOut}
    >
      {props.children}
    </div>
  );
}
