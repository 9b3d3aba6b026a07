import { useEffect, type RefObject } from "preact/compat";
import { isInsideShell, setWindowSize } from "../bridge/bridge";
import { wantedWindowSize } from "./windowSize";

/** Sizes the window to the observed card, re-observing whenever a picker opens or closes. */
export function useWindowSize(card: RefObject<HTMLElement>, edge: number, pickerOpen: boolean) {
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
