export interface KeyLike {
  key: string;
  metaKey: boolean;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  defaultPrevented: boolean;
}

export type KeyAction = "escape" | "open-planner" | null;

/** What a key press on the capture view asks for. */
export function keyAction(e: KeyLike, mac: boolean, pickerOpen: boolean): KeyAction {
  if (e.key === "Escape") return pickerOpen || e.defaultPrevented ? null : "escape";
  if (e.key.toLowerCase() === "o" && !e.altKey && !e.shiftKey && (mac ? e.metaKey : e.ctrlKey)) {
    return "open-planner";
  }
  return null;
}
