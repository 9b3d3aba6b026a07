import type { RefObject } from "preact";
import { useEffect, useLayoutEffect, useRef } from "preact/hooks";

/**
 * Keeps the highlight layer lying exactly under the title textarea: the textarea grows with
 * its text (within its CSS limits), and the layer takes its inner width and scroll offsets on
 * every change, scroll and resize. Returns the width-and-scroll update for the scroll handler.
 */
export function useTitleAlignment(
  area: RefObject<HTMLTextAreaElement>,
  layer: RefObject<HTMLElement>,
  title: string,
): () => void {
  const align = () => {
    const ta = area.current;
    const el = layer.current;
    if (!ta || !el) return;
    el.style.width = `${ta.clientWidth}px`;
    el.scrollTop = ta.scrollTop;
    el.scrollLeft = ta.scrollLeft;
    // The layer reaches 3px past the box for the marks' rims; where lines are scrolled away,
    // that margin would show their marks, so the layer ends at the box's edge there.
    const above = ta.scrollTop >= 1;
    const below = ta.scrollHeight - ta.clientHeight - ta.scrollTop >= 1;
    el.style.clipPath = above || below ? `inset(${above ? 3 : 0}px 0 ${below ? 3 : 0}px)` : "";
  };

  // The width the height was last fitted at: the height holds only for that width.
  const fittedWidth = useRef(-1);
  const fit = (ta: HTMLTextAreaElement) => {
    ta.style.height = "auto";
    ta.style.height = `${ta.scrollHeight}px`;
    fittedWidth.current = ta.clientWidth;
  };

  useLayoutEffect(() => {
    const ta = area.current;
    if (!ta) return;
    fit(ta);
    align();
  }, [title]);

  // The textarea lives only while the form is shown, so leaving the form disconnects this.
  // A page loaded in a window never shown yet lays out next to no width, where even the
  // placeholder wraps; the window's first show widens the box, and its height is fitted again.
  useEffect(() => {
    const ta = area.current;
    if (!ta || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => {
      if (ta.clientWidth !== fittedWidth.current) fit(ta);
      align();
    });
    observer.observe(ta);
    return () => observer.disconnect();
  }, []);

  return align;
}
