import { autoUpdate, computePosition, flip, offset, shift, type Placement } from "@floating-ui/dom";
import { useLayoutEffect, type RefObject } from "preact/compat";

/**
 * Keeps `floating` placed against `anchor` while both are mounted: flipped and shifted so it
 * stays inside the window. `minHeight` is the height the window grows to while it is shown,
 * so the first placement already counts on the room the window is about to have.
 */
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
    let live = true;
    const place = () => {
      const rootBoundary = { x: 0, y: 0, width: innerWidth, height: Math.max(innerHeight, minHeight) };
      void computePosition(ref, el, {
        placement,
        strategy: "fixed",
        middleware: [offset(gap), flip({ padding: 4, rootBoundary }), shift({ padding: 4, rootBoundary })],
      }).then(({ x, y }) => {
        if (!live) return;
        el.style.left = `${x}px`;
        el.style.top = `${y}px`;
        el.style.opacity = "1"; // hidden until placed, but focusable at once
      });
    };
    const stop = autoUpdate(ref, el, place);
    return () => {
      live = false;
      stop();
    };
  }, [anchor, floating, placement, gap, minHeight]);
}
