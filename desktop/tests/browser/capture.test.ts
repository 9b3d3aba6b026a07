import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { ACCOUNT, named, calls, open, SHOTS, useBrowser } from "./harness";

useBrowser();

describe("capture page in Chromium", () => {
  it("asks a signed-out user to sign in and sends nothing", async () => {
    const errors: string[] = [];
    const page = await open({ account: null }, errors);
    await expect.poll(() => page.textContent(".desktop-capture-status")).toBe(
      "Sign in to Tolvane to enable quick capture.",
    );
    await page.fill(".composer-title", "Buy milk");
    await page.press(".composer-title", "Enter");
    expect(await page.isDisabled(".desktop-save")).toBe(true);
    expect(await named(page, "enqueue_capture")).toEqual([]);
    expect(await page.getAttribute("html", "class")).toContain("desktop-capture-native-edge");
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it("queues one capture for two quick Enters, then hides", async () => {
    const errors: string[] = [];
    // The save is held until both Enters are in: on a busy machine a timed save could end first.
    const page = await open({ account: ACCOUNT, hold: ["enqueue_capture"] }, errors);
    await page.waitForSelector(".desktop-save:disabled");
    await page.fill(".composer-title", "  Buy milk  ");
    await page.fill(".composer-description", "two litres");
    await page.screenshot({ path: join(SHOTS, "capture-form.png") });
    await page.press(".composer-title", "Enter");
    await page.press(".composer-title", "Enter");
    await page.evaluate(() => (window as unknown as { __fakeRelease(): void }).__fakeRelease());
    await expect.poll(() => named(page, "hide_capture")).toHaveLength(1);
    const sent = await named(page, "enqueue_capture");
    expect(sent).toHaveLength(1);
    const { userId, task } = sent[0]!.args as { userId: string; task: Record<string, unknown> };
    expect(userId).toBe("user-1");
    expect(task).toMatchObject({
      title: "Buy milk", notes: "two litres", day: null, time: "", duration: 30, unestimated: true,
      priority: "none", done: false, deadline: null, repeat: null,
    });
    expect(task.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(Object.keys(task).sort()).toEqual(
      ["createdAt", "day", "deadline", "done", "duration", "id", "notes", "priority", "repeat", "time", "title", "unestimated"],
    );
    expect(await page.inputValue(".composer-title")).toBe("");
    expect(await page.textContent(".desktop-capture-status")).toBe(
      "Saved on this device. Tolvane will sync when connected.",
    );
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it("keeps the draft after a failure and retries with the same id", async () => {
    const page = await open({ account: ACCOUNT, enqueueFailures: 1 });
    await page.fill(".composer-title", "Pay rent");
    await page.click(".desktop-save");
    await expect.poll(() => page.textContent(".desktop-capture-status")).toBe(
      "Could not save. Your draft is still here; check the account and try again.",
    );
    expect(await page.inputValue(".composer-title")).toBe("Pay rent");
    expect(await named(page, "hide_capture")).toEqual([]);
    await page.press(".composer-title", "Enter");
    await expect.poll(() => named(page, "hide_capture")).toHaveLength(1);
    const [first, second] = (await named(page, "enqueue_capture")).map((c) => (c.args.task as { id: string }).id);
    expect(second).toBe(first);
    await page.context().close();
  });

  it("after a failed save the keys work without a click: the title has the focus, Escape hides", async () => {
    const page = await open({ account: ACCOUNT, enqueueFailures: 1, hold: ["enqueue_capture"] });
    await page.fill(".composer-title", "Pay rent");
    await page.keyboard.press("Enter");
    // WebKit takes the focus from a control when its fieldset is disabled; Chromium keeps it.
    // The save fails only once the focus is gone, however slow the test runs.
    await page.waitForSelector(".desktop-capture-body:disabled");
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await page.evaluate(() => (window as unknown as { __fakeRelease(): void }).__fakeRelease());
    await expect.poll(() => page.textContent(".desktop-capture-status")).toContain("Could not save.");
    await expect
      .poll(() => page.evaluate(() => document.activeElement?.classList.contains("composer-title")))
      .toBe(true);
    await page.keyboard.press("Escape");
    await expect.poll(() => named(page, "hide_capture")).toHaveLength(1);
    await page.context().close();
  });

  it("hides on Escape, opens the planner on Ctrl+O and shows Enter on an empty title as invalid", async () => {
    const page = await open({ account: ACCOUNT });
    await page.waitForSelector(".desktop-save:disabled");
    await page.press(".composer-title", "Enter");
    await expect.poll(() => page.textContent(".desktop-capture-status")).toContain("Could not apply this change.");
    await page.press(".composer-title", "Escape");
    await expect.poll(() => named(page, "hide_capture")).toHaveLength(1);
    await page.press(".composer-title", "Control+o");
    await expect.poll(() => named(page, "hide_capture")).toHaveLength(2);
    const order = (await calls(page)).map((c) => c.cmd).filter((c) => c === "show_planner" || c === "hide_capture");
    expect(order).toEqual(["hide_capture", "show_planner", "hide_capture"]);
    await page.context().close();
  });

  it("makes a pasted multi-line title one line", async () => {
    const page = await open({ account: ACCOUNT });
    await page.fill(".composer-title", "first\nsecond");
    expect(await page.inputValue(".composer-title")).toBe("first second");
    await page.context().close();
  });

  it("switches to the account's locale and leaves a near miss alone", async () => {
    const page = await open({ account: { ...ACCOUNT, locale: "de" } });
    await expect.poll(() => page.textContent(".desktop-planner-link")).toContain("Planer öffnen");
    expect(await page.getAttribute("html", "lang")).toBe("de");
    expect(await page.evaluate(() => localStorage.getItem("tolvane.locale.v1"))).toBe("de");
    await page.screenshot({ path: join(SHOTS, "capture-form-de.png") });
    await page.context().close();

    const other = await open({ account: { ...ACCOUNT, locale: "pt-br" } });
    await other.waitForSelector(".desktop-save:disabled");
    await expect.poll(() => named(other, "capture_context")).toHaveLength(1);
    expect(await other.textContent(".desktop-planner-link")).toContain("Open planner");
    await other.context().close();
  });

  it("sizes the window to the card and follows the account on capture-account-changed", async () => {
    const page = await open({ account: ACCOUNT, available: false });
    await expect.poll(() => named(page, "plugin:window|set_size")).not.toHaveLength(0);
    const card = await page.evaluate(() => document.querySelector(".desktop-capture")!.getBoundingClientRect().height);
    const sizes = (await named(page, "plugin:window|set_size")).map((c) => c.args);
    expect(sizes.at(-1)).toEqual({ width: 480, height: Math.ceil(card) });
    expect(await page.textContent("[role=alert]")).toContain("This shortcut is unavailable");
    expect(await named(page, "plugin:event|listen")).toEqual([]);

    await page.fill(".composer-title", "draft of user-1");
    await page.evaluate(() => {
      const w = window as unknown as { __fake: { setup: { account: unknown } }; __fakeEmit(e: string): void };
      w.__fake.setup.account = { id: "user-2", name: "Bo", locale: "en", timezone: "", lists: [] };
      w.__fakeEmit("capture-account-changed");
    });
    await expect.poll(() => page.inputValue(".composer-title")).toBe("");
    await page.evaluate(() => {
      const w = window as unknown as { __fake: { setup: { account: unknown } }; __fakeEmit(e: string): void };
      w.__fake.setup.account = { id: "user-1", name: "Ada", locale: "en", timezone: "", lists: [] };
      w.__fakeEmit("capture-opened");
    });
    await expect.poll(() => page.inputValue(".composer-title")).toBe("draft of user-1");
    await page.context().close();
  });

  it("after a save during which another account came back, empties the sender's draft and keeps the other's", async () => {
    const B = { ...ACCOUNT, id: "user-2", name: "Bo" };
    const page = await open({ account: B, hold: ["enqueue_capture"] });
    const switchTo = (account: unknown) =>
      page.evaluate((a) => {
        const w = window as unknown as { __fake: { setup: { account: unknown } }; __fakeEmit(e: string): void };
        w.__fake.setup.account = a;
        w.__fakeEmit("capture-account-changed");
      }, account);
    await page.waitForSelector(".desktop-save:disabled");
    await page.fill(".composer-title", "for Bo");
    await switchTo(ACCOUNT);
    await expect.poll(() => page.inputValue(".composer-title")).toBe("");
    await page.fill(".composer-title", "Pay rent");
    await page.press(".composer-title", "Enter");
    await switchTo(B);
    await expect.poll(() => page.inputValue(".composer-title")).toBe("for Bo");
    await page.evaluate(() => (window as unknown as { __fakeRelease(): void }).__fakeRelease());
    await expect.poll(() => named(page, "hide_capture")).toHaveLength(1);
    expect(await page.inputValue(".composer-title")).toBe("for Bo");
    await switchTo(ACCOUNT);
    await expect.poll(() => page.inputValue(".composer-title")).toBe("");
    await page.fill(".composer-title", "Call Bo");
    await page.press(".composer-title", "Enter");
    await expect.poll(() => named(page, "enqueue_capture")).toHaveLength(2);
    const [first, second] = (await named(page, "enqueue_capture")).map((c) => c.args as { userId: string; task: { id: string } });
    expect([first!.userId, second!.userId]).toEqual(["user-1", "user-1"]);
    expect(second!.task.id).not.toBe(first!.task.id);
    await page.context().close();
  });

  it("fits the empty title box to its width when the page is first laid out narrower", async () => {
    // A page loaded in a window that was never shown lays out at a width of next to nothing,
    // so its placeholder wraps; the first show gives it the window's width.
    const page = await open({ account: ACCOUNT }, [], { viewport: { width: 30, height: 320 } });
    await page.waitForSelector(".composer-title", { state: "attached" });
    expect(await page.evaluate(() => document.querySelector(".composer-title")!.getBoundingClientRect().height)).toBe(72);
    await page.setViewportSize({ width: 480, height: 320 });
    await expect.poll(() => page.evaluate(() => document.querySelector(".composer-title")!.getBoundingClientRect().height)).toBe(26);
    const card = await page.evaluate(() => Math.ceil(document.querySelector(".desktop-capture")!.getBoundingClientRect().height));
    await expect.poll(async () => (await named(page, "plugin:window|set_size")).at(-1)?.args).toEqual({ width: 480, height: card });
    await page.context().close();
  });

  it("renders the form without the shell and calls nothing", async () => {
    const errors: string[] = [];
    const page = await open(null, errors);
    await page.fill(".composer-title", "offline");
    await page.press(".composer-title", "Escape");
    expect(await page.textContent(".desktop-capture-status")).toBe("Sign in to Tolvane to enable quick capture.");
    expect(errors).toEqual([]);
    await page.context().close();
  });
});
