import { useEffect, useLayoutEffect, useRef, type RefObject } from "preact/compat";
import { isInsideShell, setWindowSize } from "../bridge/bridge";
import { wantedWindowSize } from "./windowSize";

/** Sizes the window to the observed card, re-observing whenever a picker opens or closes. */
export function useWindowSize(card: RefObject<HTMLElement>, edge: number, pickerOpen: boolean) {
  // A picker opening or closing sizes the window at once, in the task that toggled it: the
  // effect below and its observer's first report come frames later, and the window's growth
  // (and WebKit's first frame at the new size) waited for them.
  const wasOpen = useRef(pickerOpen);
  useLayoutEffect(() => {
    if (wasOpen.current === pickerOpen) return;
    wasOpen.current = pickerOpen;
    const el = card.current;
    if (!el || !isInsideShell()) return;
    const wanted = wantedWindowSize(el.getBoundingClientRect().height, edge, pickerOpen, null);
    if (wanted) setWindowSize(wanted.width, wanted.height).catch(() => undefined);
  }, [card, edge, pickerOpen]);

  useEffect(() => {
    const el = card.current;
    if (!el || !isInsideShell() || typeof ResizeObserver === "undefined") return;
    let lastHeight: number | null = null;
    const observer = new ResizeObserver(() => {
      const wanted = wantedWindowSize(el.getBoundingClientRect().height, edge, pickerOpen, lastHeight);
      if (!wanted) return;
      lastHeight = wanted.h;
      setWindowSize(wanted.width, wanted.height).catch(() => undefined);
    });
    observer.observe(el);
    return () => observer.disconnect();
  }, [card, edge, pickerOpen]);
}
