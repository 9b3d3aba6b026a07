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

// WebKitGTK names the Windows (Super) key "OSLeft"/"OSRight" and leaves `metaKey` false while
// it is held; Chromium names it "MetaLeft"/"MetaRight".
const SUPER_CODES = new Set(["MetaLeft", "MetaRight", "OSLeft", "OSRight"]);
const MODIFIER_CODES = ["Meta", "OS", "Control", "Alt", "Shift"];
// Codes that name no key the program can register.
const UNUSABLE_CODES = new Set(["", "Unidentified"]);

export const isSuperCode = (code: string) => SUPER_CODES.has(code);

/** "KeyA" gives "A", "Digit5" gives "5"; every other code stands as it is. */
function keyName(code: string): string {
  if (code.startsWith("Key")) return code.slice(3);
  if (code.startsWith("Digit")) return code.slice(5);
  return code;
}

/**
 * The shortcut text a key press records, or null when it records nothing: no modifier held,
 * a modifier pressed alone, or a key without a usable code. `superHeld` tells of a Super key
 * the event itself does not report.
 */
export function recordShortcut(e: KeyPress, superHeld = false): string | null {
  const modifiers: string[] = [];
  if (e.metaKey || superHeld) modifiers.push("Command");
  if (e.ctrlKey) modifiers.push("Control");
  if (e.altKey) modifiers.push("Alt");
  if (e.shiftKey) modifiers.push("Shift");
  const name = keyName(e.code);
  if (modifiers.length === 0 || UNUSABLE_CODES.has(name) || MODIFIER_CODES.some((m) => name.startsWith(m))) {
    return null;
  }
  return [...modifiers, name].join("+");
}

/** The Super keys held, followed through their own presses and releases. */
export class SuperKeys {
  private held = new Set<string>();

  get down(): boolean {
    return this.held.size > 0;
  }

  press(code: string): void {
    if (isSuperCode(code)) this.held.add(code);
  }

  release(code: string): void {
    this.held.delete(code);
  }

  /** A release that happens while the field has no focus is never seen. */
  clear(): void {
    this.held.clear();
  }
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
