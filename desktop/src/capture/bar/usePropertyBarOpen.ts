import { createRef, type RefObject } from "preact";
import { useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";
import type { ChipKey } from "./texts";

type Opener = ChipKey | "list" | "tags";

/**
 * Which of the bar's popovers or menus is open, with the buttons they are anchored to. A close
 * that asks for it gives the focus back to the button that opened it; opening the More chips
 * moves it to the first of them. Each new `opening` of the window starts with none open.
 */
export function usePropertyBarOpen(
  more: boolean,
  onOpen: (open: { popover: boolean; menu: boolean }) => void,
  opening: number,
) {
  const [open, setOpen] = useState<Opener | null>(null);
  const anchors = useRef(new Map<Opener, RefObject<HTMLButtonElement>>());
  const anchor = (key: Opener) => {
    let ref = anchors.current.get(key);
    if (!ref) anchors.current.set(key, (ref = createRef<HTMLButtonElement>()));
    return ref;
  };
  const focusNext = useRef<Opener | null>(null);

  const reported = useRef(onOpen);
  reported.current = onOpen;
  // Layout effects, so that the focus has moved before the next key arrives.
  useLayoutEffect(() => {
    const menu = open === "list" || open === "tags";
    reported.current({ popover: open !== null && !menu, menu });
    const target = focusNext.current;
    focusNext.current = null;
    if (target) anchors.current.get(target)?.current?.focus();
  }, [open]);

  // The page must not go on believing a popover is open once the bar is gone.
  useLayoutEffect(() => () => reported.current({ popover: false, menu: false }), []);

  const seenOpening = useRef(opening);
  useLayoutEffect(() => {
    if (seenOpening.current === opening) return;
    seenOpening.current = opening;
    setOpen(null);
  }, [opening]);

  // Escape closes the open popover wherever the focus is, also after it went back to the chip,
  // and leaves the focus where it is; a popover that handled the key itself (and moved the
  // focus back to its chip) has prevented its default already.
  useEffect(() => {
    if (open === null) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== "Escape" || e.defaultPrevented) return;
      e.preventDefault();
      setOpen(null);
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [open]);

  // The More button goes away; the focus moves to the first chip it brought.
  useLayoutEffect(() => {
    if (more) anchors.current.get("deadline")?.current?.focus();
  }, [more]);

  return {
    open,
    anchor,
    close: (refocus: boolean) => {
      if (refocus) focusNext.current = open;
      setOpen(null);
    },
    toggle: (key: Opener) => setOpen((now) => (now === key ? null : key)),
  };
}
