// The mark each offered list shows in the list picker.
import type { OfferedList } from "../account";

export const LIST_COLORS: Record<string, string> = {
  blue: "#3e63dd",
  orange: "#e8661c",
  green: "#2f9e68",
  violet: "#8e4ec6",
  pink: "#d6409f",
  teal: "#0f9c8b",
  amber: "#c98a00",
  red: "#d93a2f",
};
const PALETTE = Object.values(LIST_COLORS);

export type ListMark = { emoji: string } | { color: string };

/** The list's emoji, else a dot in its colour, else in the palette colour of its position. */
export function listMark(list: OfferedList, position: number): ListMark {
  if (list.emoji) return { emoji: list.emoji };
  const named = list.color === undefined ? undefined : LIST_COLORS[list.color];
  return { color: named ?? PALETTE[position % PALETTE.length]! };
}
