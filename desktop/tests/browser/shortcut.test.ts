import { join } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { ACCOUNT, named, open, SHOTS, useBrowser } from "./harness";

useBrowser();

const FIELD = ".desktop-shortcut-field";
const SAVE = ".desktop-shortcut-save";
const FAILED = "This shortcut is unavailable or invalid. Choose another in capture settings; the tray still works.";

const field = (page: Page) => page.inputValue(FIELD);
const focused = (page: Page) => page.evaluate(() => document.activeElement?.className ?? "");
const editorError = (page: Page) => page.locator(".desktop-shortcut-preference .account-error").textContent({ timeout: 2000 });

async function openSettings(page: Page) {
  await page.click(".desktop-capture-settings");
  await page.waitForSelector(`.desktop-shortcut-settings ${FIELD}:enabled`);
}

const setFake = (page: Page, setup: Record<string, unknown>) =>
  page.evaluate((s) => {
    const w = window as unknown as { __fake: { setup: Record<string, unknown> }; __fakeEmit(e: string): void };
    Object.assign(w.__fake.setup, s);
  }, setup);

const release = (page: Page) => page.evaluate(() => (window as unknown as { __fakeRelease(): void }).__fakeRelease());

const emit = (page: Page, event: string) =>
  page.evaluate((e) => (window as unknown as { __fakeEmit(e: string): void }).__fakeEmit(e), event);

describe("shortcut editor in Chromium", () => {
  it("opens from the header, records by physical key and saves", async () => {
    const errors: string[] = [];
    const page = await open({ account: ACCOUNT }, errors);
    await page.waitForSelector(".desktop-save:disabled");
    await page.press(".composer-title", "Enter");
    await expect.poll(() => page.textContent(".desktop-capture-status")).toContain("Could not apply");
    await page.fill(".composer-description", "kept while the settings are open");
    expect(await page.getAttribute(".desktop-capture-settings", "title")).toBe("Quick capture shortcut");

    await openSettings(page);
    expect(await page.textContent(".desktop-capture-back")).toBe("Settings");
    expect(await field(page)).toBe("Ctrl Shift A");
    expect(await page.isDisabled(SAVE)).toBe(true);
    expect(await page.locator(".settings-help").allTextContents()).toEqual([
      "Click the field and press your preferred key combination. This shortcut applies to this device.",
    ]);

    await page.focus(FIELD);
    for (const key of ["KeyA", "Shift", "Control", "Escape", "Enter"]) await page.keyboard.press(key);
    expect(await field(page)).toBe("Ctrl Shift A");
    expect(await page.isVisible(".desktop-shortcut-settings")).toBe(true);
    expect(await named(page, "hide_capture")).toEqual([]);

    await page.keyboard.press("Control+Shift+KeyK");
    expect(await field(page)).toBe("Ctrl Shift K");
    await page.keyboard.press("Control+Digit1");
    expect(await field(page)).toBe("Ctrl 1");
    expect(await page.isEnabled(SAVE)).toBe(true);
    // Command+O would open the planner anywhere else.
    await page.keyboard.press("Control+KeyO");
    expect(await field(page)).toBe("Ctrl O");
    expect(await named(page, "show_planner")).toEqual([]);
    await page.keyboard.press("Control+Alt+ArrowUp");
    await page.screenshot({ path: join(SHOTS, "shortcut-editor.png") });

    await page.click(SAVE);
    await page.waitForSelector(".composer-title");
    expect((await named(page, "set_capture_shortcut")).map((c) => c.args)).toEqual([{ shortcut: "Control+Alt+ArrowUp" }]);
    expect(await page.isVisible(".desktop-capture-status")).toBe(false);
    expect(await focused(page)).toBe("composer-title");
    expect(await page.inputValue(".composer-description")).toBe("kept while the settings are open");
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it("is usable by keyboard alone: Tab leaves the field, Escape outside it leaves the view", async () => {
    const page = await open({ account: ACCOUNT });
    await page.waitForSelector(".desktop-save:disabled");
    await page.focus(".composer-title");
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("Shift+Tab");
    expect(await focused(page)).toBe("desktop-capture-settings");
    await page.keyboard.press("Enter");
    await page.waitForSelector(`${FIELD}:enabled`);
    expect(await page.evaluate(() => document.activeElement?.getAttribute("aria-label"))).toBe("Back");

    await page.keyboard.press("Tab");
    await page.keyboard.press("Tab");
    expect(await focused(page)).toBe("desktop-shortcut-field");
    await page.keyboard.press("Alt+Shift+F5");
    await page.keyboard.press("Tab");
    expect(await focused(page)).toBe("desktop-shortcut-cancel");
    await page.keyboard.press("Escape");
    await page.waitForSelector(".composer-title");
    expect(await named(page, "hide_capture")).toEqual([]);
    expect(await named(page, "set_capture_shortcut")).toEqual([]);

    // The unsaved recording is gone when the view comes back; Save by keyboard.
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("Space");
    await page.waitForSelector(`${FIELD}:enabled`);
    expect(await field(page)).toBe("Ctrl Shift A");
    await page.focus(FIELD);
    await page.keyboard.press("Alt+Shift+Minus");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Enter");
    await page.waitForSelector(".composer-title");
    expect((await named(page, "set_capture_shortcut")).map((c) => c.args.shortcut)).toEqual(["Alt+Shift+Minus"]);
    await page.context().close();
  });

  it("shows an unavailable shortcut, keeps the view open on a refusal and clears the alert on success", async () => {
    const page = await open({ account: ACCOUNT, available: false, refuse: ["Control+Shift+A", "Control+Shift+KeyQ", "Control+Shift+Q"] });
    await expect.poll(() => page.textContent("[role=alert]")).toBe(FAILED);
    await openSettings(page);
    expect(await editorError(page)).toBe(FAILED);
    // Unchanged, but the error makes another try possible.
    expect(await page.isEnabled(SAVE)).toBe(true);
    await page.click(SAVE);
    await expect.poll(() => named(page, "set_capture_shortcut")).toHaveLength(1);
    await page.waitForSelector(`${SAVE}:enabled`);
    expect(await editorError(page)).toBe(FAILED);
    expect(await page.isVisible(".desktop-shortcut-settings")).toBe(true);

    await page.focus(FIELD);
    await page.keyboard.press("Control+Shift+KeyQ");
    expect(await page.locator(".account-error").count()).toBe(0);
    await page.click(SAVE);
    await page.waitForSelector(`${SAVE}:enabled`);
    expect(await editorError(page)).toBe(FAILED);
    expect(await field(page)).toBe("Ctrl Shift Q");

    await page.focus(FIELD);
    await page.keyboard.press("Control+Shift+KeyW");
    await page.click(SAVE);
    await page.waitForSelector(".composer-title");
    expect(await page.locator("[role=alert]").count()).toBe(0);
    expect((await named(page, "set_capture_shortcut")).map((c) => c.args.shortcut)).toEqual([
      "Control+Shift+A", "Control+Shift+Q", "Control+Shift+W",
    ]);
    await page.context().close();
  });

  it("is busy while loading and saving, and shows a failed load", async () => {
    const page = await open({ account: ACCOUNT });
    // The opening refresh leaves the settings view when it ends, so wait for it.
    await page.waitForSelector(".desktop-capture-status", { state: "hidden" });
    // Loads and saves wait for the test's release: on a busy machine a timed one could end
    // before the check that it is still busy.
    await setFake(page, { hold: ["capture_shortcut", "set_capture_shortcut"] });
    await page.click(".desktop-capture-settings");
    expect(await page.isDisabled(FIELD)).toBe(true);
    expect(await page.isDisabled(SAVE)).toBe(true);
    await release(page);
    await page.waitForSelector(`${FIELD}:enabled`);
    await page.focus(FIELD);
    await page.keyboard.press("Control+Shift+KeyB");
    await page.click(SAVE);
    expect(await page.isDisabled(FIELD)).toBe(true);
    expect(await page.isDisabled(SAVE)).toBe(true);
    await release(page);
    await page.waitForSelector(".composer-title");

    // A save that ends after the view was left still clears the unavailable alert.
    await setFake(page, { available: false, hold: [] });
    await emit(page, "capture-account-changed");
    await page.waitForSelector("[role=alert]");
    await openSettings(page);
    await page.focus(FIELD);
    await page.keyboard.press("Control+Shift+KeyC");
    await setFake(page, { hold: ["set_capture_shortcut"] });
    await page.click(SAVE);
    await page.click(".desktop-capture-back button");
    await page.waitForSelector(".composer-title");
    expect(await page.locator("[role=alert]").count()).toBe(1);
    await release(page);
    await expect.poll(() => page.locator("[role=alert]").count()).toBe(0);

    await setFake(page, { shortcutFails: true });
    await page.click(".desktop-capture-settings");
    expect(await editorError(page)).toBe(FAILED);
    expect(await page.isEnabled(FIELD)).toBe(true);
    await page.context().close();
  });

  it("a save that ends after its view was left leaves a view opened since, and its recording, alone", async () => {
    const page = await open({ account: ACCOUNT, hold: ["set_capture_shortcut"] });
    await openSettings(page);
    await page.focus(FIELD);
    await page.keyboard.press("Control+Shift+KeyB");
    await page.click(SAVE);
    await page.click(".desktop-shortcut-cancel");
    await openSettings(page);
    await page.focus(FIELD);
    await page.keyboard.press("Control+Alt+KeyN");
    await setFake(page, { hold: [] });
    await release(page);
    await page.waitForFunction(() => (window as unknown as { __fake: { shortcut: string } }).__fake.shortcut === "Control+Shift+B");
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    expect(await page.isVisible(".desktop-shortcut-settings")).toBe(true);
    expect(await field(page)).toBe("Ctrl Alt N");
    await page.click(SAVE);
    await page.waitForSelector(".composer-title");
    expect((await named(page, "set_capture_shortcut")).map((c) => c.args.shortcut)).toEqual(["Control+Shift+B", "Control+Alt+N"]);
    await page.context().close();
  });

  it("loads again on a locale change, and a load that ends after the view closed does no harm", async () => {
    const errors: string[] = [];
    const page = await open({ account: ACCOUNT, shortcut: "Control+Alt+N" }, errors);
    await openSettings(page);
    const loads = (await named(page, "capture_shortcut")).length;
    await page.focus(FIELD);
    await page.keyboard.press("Control+Shift+KeyJ");
    await setFake(page, { account: { ...ACCOUNT, locale: "de" } });
    await emit(page, "capture-account-changed");
    await expect.poll(() => page.textContent(".desktop-shortcut-cancel")).toBe("Abbrechen");
    // The page's own refresh, then the editor's reload.
    await expect.poll(async () => (await named(page, "capture_shortcut")).length).toBe(loads + 2);
    await expect.poll(() => field(page)).toBe("Ctrl Alt N");

    await setFake(page, { shortcutDelayMs: 300, shortcut: "Control+Alt+M", available: false });
    await page.click(".desktop-capture-back button");
    await page.click(".desktop-capture-settings");
    await page.click(".desktop-capture-back button");
    await page.waitForTimeout(500);
    expect(await page.isVisible(".composer-title")).toBe(true);
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it("shows macOS symbols and the system shortcut hint", async () => {
    const page = await open({ account: ACCOUNT }, [], { mac: true });
    await openSettings(page);
    expect(await field(page)).toBe("⌃ ⇧ A");
    await page.focus(FIELD);
    await page.keyboard.press("Meta+Shift+Space");
    expect(await field(page)).toBe("⌘ ⇧ Space");
    expect(await page.locator(".settings-help").nth(1).textContent()).toBe(
      "If macOS opens Siri instead, choose a different combination here.",
    );
    await page.context().close();

    const other = await open({ account: ACCOUNT });
    await openSettings(other);
    await other.focus(FIELD);
    await other.keyboard.press("Meta+Shift+Space");
    expect(await field(other)).toBe("Win Shift Space");
    expect(await other.locator(".settings-help").count()).toBe(1);
    await other.context().close();
  });
});
