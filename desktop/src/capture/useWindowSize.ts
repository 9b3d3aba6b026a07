import { useLayoutEffect, useRef, type RefObject } from "preact/compat";
import { isInsideShell, setWindowSize } from "../bridge/bridge";
import { wantedWindowSize } from "./windowSize";

/** Sizes the window to the observed card, re-observing whenever a picker opens or closes. */
export function useWindowSize(card: RefObject<HTMLElement>, edge: number, pickerOpen: boolean) {
  // A picker opening or closing sizes the window at once, in the task that toggled it: the
  // new observer's first report comes a frame later, and the window's growth (and WebKit's
  // first frame at the new size) waited for it.
  const wasOpen = useRef(pickerOpen);
  // The height that toggle sent counts as the new observer's last request, so its first
  // report does not send the same size again.
  const sentOnToggle = useRef<number | null>(null);
  useLayoutEffect(() => {
    if (wasOpen.current === pickerOpen) return;
    wasOpen.current = pickerOpen;
    sentOnToggle.current = null;
    const el = card.current;
    if (!el || !isInsideShell()) return;
    const wanted = wantedWindowSize(el.getBoundingClientRect().height, edge, pickerOpen, null);
    if (!wanted) return;
    sentOnToggle.current = wanted.h;
    setWindowSize(wanted.width, wanted.height).catch(() => undefined);
  }, [card, edge, pickerOpen]);

  // A layout effect too, so the observer of the old state is gone before the next frame,
  // where it would still report for the picker that just closed.
  useLayoutEffect(() => {
    const el = card.current;
    if (!el || !isInsideShell() || typeof ResizeObserver === "undefined") return;
    let lastHeight: number | null = sentOnToggle.current;
    sentOnToggle.current = null;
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
