import { autoUpdate, computePosition, flip, offset, shift, type Placement } from "@floating-ui/dom";
import { useLayoutEffect, type RefObject } from "preact/compat";

/**
 * Places `floating` against `anchor` now and whenever either moves or changes size, until the
 * returned stop: flipped and shifted so it stays inside the window. `minHeight` is the height
 * the window grows to while it is shown, so the first placement already counts on the room
 * the window is about to have. `placed` gets each position; none after the stop.
 */
export function follow(
  anchor: HTMLElement,
  floating: HTMLElement,
  placement: Placement,
  gap: number,
  minHeight: number,
  placed: (x: number, y: number) => void,
): () => void {
  let live = true;
  const place = () => {
    const rootBoundary = { x: 0, y: 0, width: innerWidth, height: Math.max(innerHeight, minHeight) };
    void computePosition(anchor, floating, {
      placement,
      strategy: "fixed",
      middleware: [offset(gap), flip({ padding: 4, rootBoundary }), shift({ padding: 4, rootBoundary })],
    }).then(({ x, y }) => live && placed(x, y));
  };
  const stop = autoUpdate(anchor, floating, place);
  return () => {
    if (!live) return;
    live = false;
    stop();
  };
}

/** Keeps `floating` placed against `anchor` (see `follow`) while both are mounted. */
export function useFloating(
  anchor: RefObject<HTMLElement | null>,
  floating: RefObject<HTMLElement | null>,
  placement: Placement,
  gap: number,
  minHeight = 0,
) {
  useLayoutEffect(() => {
    const ref = anchor.current;
    const el = floating.current;
    if (!ref || !el) return;
    return follow(ref, el, placement, gap, minHeight, (x, y) => {
      el.style.left = `${x}px`;
      el.style.top = `${y}px`;
      el.style.opacity = "1"; // hidden until placed, but focusable at once
    });
  }, [anchor, floating, placement, gap, minHeight]);
}
