import { useEffect, useRef, useState, type RefObject } from "preact/compat";
import { useFloating } from "./useFloating";

const TOOLTIP_DELAY_MS = 400;

/** Pointer handlers that show a tooltip once the pointer rests on the element for the delay. */
export function useTooltip(suppressed: boolean) {
  const [shown, setShown] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>();
  const stop = () => {
    clearTimeout(timer.current);
    setShown(false);
  };
  const rest = () => {
    clearTimeout(timer.current);
    if (!shown) timer.current = setTimeout(() => setShown(true), TOOLTIP_DELAY_MS);
  };
  useEffect(() => () => clearTimeout(timer.current), []);
  useEffect(() => {
    if (suppressed) stop();
  }, [suppressed]);
  return {
    shown: shown && !suppressed,
    handlers: { onPointerEnter: rest, onPointerMove: rest, onPointerLeave: stop, onPointerDown: stop },
  };
}

export function Tooltip({ anchor, text }: { anchor: RefObject<HTMLElement | null>; text: string }) {
  const box = useRef<HTMLDivElement>(null);
  useFloating(anchor, box, "top", 6);
  return (
    <div
      ref={box}
      class="property-tooltip"
      role="tooltip"
      style={{ position: "fixed", left: 0, top: 0, opacity: 0 }}
    >
      {text}
    </div>
  );
}
