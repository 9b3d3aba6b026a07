import { describe, expect, it } from "vitest";
import {
  displayShortcut,
  leavesRecorder,
  needsSystemHint,
  recordShortcut,
  SuperKeys,
  type KeyPress,
} from "../../src/capture/settings/shortcut";

type Held = Partial<Pick<KeyPress, "metaKey" | "ctrlKey" | "altKey" | "shiftKey">>;
const press = (code: string, held: Held = {}, key = code): KeyPress => ({
  key,
  code,
  metaKey: false,
  ctrlKey: false,
  altKey: false,
  shiftKey: false,
  ...held,
});

describe("recording a shortcut from a key press", () => {
  it.each([
    [press("KeyA", { ctrlKey: true, shiftKey: true }, "A"), "Control+Shift+A"],
    [press("Digit1", { ctrlKey: true }, "1"), "Control+1"],
    [press("Space", { metaKey: true, shiftKey: true }, " "), "Command+Shift+Space"],
    // The fixed order, whatever was pressed first.
    [press("KeyK", { shiftKey: true, altKey: true, ctrlKey: true, metaKey: true }), "Command+Control+Alt+Shift+K"],
    [press("Enter", { altKey: true }), "Alt+Enter"],
    [press("ArrowUp", { ctrlKey: true, altKey: true }), "Control+Alt+ArrowUp"],
    [press("F5", { shiftKey: true }), "Shift+F5"],
    [press("Minus", { ctrlKey: true }, "-"), "Control+Minus"],
    [press("Numpad1", { ctrlKey: true }), "Control+Numpad1"],
    [press("Escape", { ctrlKey: true }), "Control+Escape"],
    // The physical key, not the layout's letter: the A position on an AZERTY keyboard is Q.
    [press("KeyQ", { ctrlKey: true, shiftKey: true }, "A"), "Control+Shift+Q"],
  ])("%o records %s", (e, text) => {
    expect(recordShortcut(e)).toBe(text);
  });

  it.each([
    ["a letter alone", press("KeyA", {}, "a")],
    ["Escape alone", press("Escape")],
    ["Shift alone", press("ShiftLeft", { shiftKey: true }, "Shift")],
    ["Control alone", press("ControlRight", { ctrlKey: true }, "Control")],
    ["Alt held with Control", press("AltLeft", { ctrlKey: true, altKey: true }, "Alt")],
    ["Command alone", press("MetaLeft", { metaKey: true }, "Meta")],
    // WebKitGTK's names for the Super key, which it does not report as metaKey.
    ["Super alone", press("OSLeft", {}, "Meta")],
    ["Super held with Control", press("OSRight", { ctrlKey: true }, "Meta")],
    ["a key without a code", press("Unidentified", { ctrlKey: true }, "Unidentified")],
    ["a key with an empty code", press("", { altKey: true }, "F13")],
  ])("%s records nothing", (_, e) => {
    expect(recordShortcut(e)).toBeNull();
  });

  it("counts a Super key held down as Command", () => {
    expect(recordShortcut(press("KeyK", {}, "k"), true)).toBe("Command+K");
    expect(recordShortcut(press("Space", { ctrlKey: true, shiftKey: true }, " "), true)).toBe("Command+Control+Shift+Space");
    expect(recordShortcut(press("KeyK", {}, "k"), false)).toBeNull();
    expect(recordShortcut(press("OSRight", {}, "Meta"), true)).toBeNull();
    expect(recordShortcut(press("Unidentified", {}, "Unidentified"), true)).toBeNull();
  });

  it("follows the Super keys through their presses and releases", () => {
    const keys = new SuperKeys();
    keys.press("KeyK");
    keys.press("ControlLeft");
    expect(keys.down).toBe(false);
    keys.press("OSLeft");
    keys.press("OSRight");
    keys.release("OSLeft");
    expect(keys.down).toBe(true);
    keys.release("OSRight");
    expect(keys.down).toBe(false);
    keys.press("MetaLeft");
    keys.clear();
    expect(keys.down).toBe(false);
  });

  it("leaves Tab and Shift+Tab to move the focus, and nothing else", () => {
    expect(leavesRecorder(press("Tab", {}, "Tab"))).toBe(true);
    expect(leavesRecorder(press("Tab", { shiftKey: true }, "Tab"))).toBe(true);
    expect(leavesRecorder(press("Escape", {}, "Escape"))).toBe(false);
    expect(leavesRecorder(press("Enter", {}, "Enter"))).toBe(false);
  });
});

describe("showing a shortcut", () => {
  it.each([
    ["Control+Shift+A", "⌃ ⇧ A", "Ctrl Shift A"],
    ["Command+Shift+Space", "⌘ ⇧ Space", "Win Shift Space"],
    ["Command+Control+Alt+Shift+F5", "⌘ ⌃ ⌥ ⇧ F5", "Win Ctrl Alt Shift F5"],
    ["Alt+Numpad1", "⌥ Numpad1", "Alt Numpad1"],
    // Texts the planner page may have stored keep their own words.
    ["CommandOrControl+Shift+constructor", "CommandOrControl ⇧ constructor", "CommandOrControl Shift constructor"],
    ["", "", ""],
  ])("%s shows as %s on macOS and %s elsewhere", (text, mac, other) => {
    expect(displayShortcut(text, true)).toBe(mac);
    expect(displayShortcut(text, false)).toBe(other);
  });

  it("hints at the system's own shortcuts for Space on macOS only", () => {
    expect(needsSystemHint("Command+Shift+Space", true)).toBe(true);
    expect(needsSystemHint("Command+Shift+Space", false)).toBe(false);
    expect(needsSystemHint("Control+Shift+A", true)).toBe(false);
  });
});
