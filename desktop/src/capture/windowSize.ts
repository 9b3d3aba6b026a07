const CARD_WIDTH = 480;
export const PICKER_MIN_HEIGHT = 560;

/** The window size for a card height, or null when nothing should be sent. */
export function wantedWindowSize(
  cardHeight: number,
  edge: number,
  pickerOpen: boolean,
  lastHeight: number | null,
): { width: number; height: number; h: number } | null {
  const h = Math.ceil(cardHeight) + 2 * edge;
  if (h <= 2 * edge || h === lastHeight) return null;
  return {
    width: CARD_WIDTH + 2 * edge,
    height: pickerOpen ? Math.max(h, PICKER_MIN_HEIGHT) : h,
    h,
  };
}
