// Shortcut texts as the program stores them ("Control+Shift+A"): recorded from physical key
// codes, so the text does not depend on the keyboard layout.

export interface KeyPress {
  key: string;
  code: string;
  metaKey: boolean;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

const MODIFIER_CODES = ["Meta", "Control", "Alt", "Shift"];

/** "KeyA" gives "A", "Digit5" gives "5"; every other code stands as it is. */
function keyName(code: string): string {
  if (code.startsWith("Key")) return code.slice(3);
  if (code.startsWith("Digit")) return code.slice(5);
  return code;
}

/**
 * The shortcut text a key press records, or null when it records nothing: no modifier held,
 * or a modifier pressed alone.
 */
export function recordShortcut(e: KeyPress): string | null {
  const modifiers: string[] = [];
  if (e.metaKey) modifiers.push("Command");
  if (e.ctrlKey) modifiers.push("Control");
  if (e.altKey) modifiers.push("Alt");
  if (e.shiftKey) modifiers.push("Shift");
  const name = keyName(e.code);
  if (modifiers.length === 0 || MODIFIER_CODES.some((m) => name.startsWith(m))) return null;
  return [...modifiers, name].join("+");
}

/** Tab moves the focus on; every other key belongs to the recorder. */
export const leavesRecorder = (e: Pick<KeyPress, "key">) => e.key === "Tab";

const SYMBOLS = new Map<string, [mac: string, other: string]>([
  ["Command", ["⌘", "Win"]],
  ["Control", ["⌃", "Ctrl"]],
  ["Alt", ["⌥", "Alt"]],
  ["Shift", ["⇧", "Shift"]],
]);

/** What the field shows: Control+Shift+A is "⌃ ⇧ A" on macOS and "Ctrl Shift A" elsewhere. */
export function displayShortcut(text: string, mac: boolean): string {
  return text
    .split("+")
    .map((piece) => SYMBOLS.get(piece)?.[mac ? 0 : 1] ?? piece)
    .join(" ");
}

/** macOS keeps Command+Space and its kin for itself, so a hint goes with them. */
export const needsSystemHint = (text: string, mac: boolean) => mac && text.endsWith("Space");
