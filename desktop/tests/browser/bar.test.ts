import { join } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { ACCOUNT, named, open, SHOTS, useBrowser } from "./harness";

useBrowser();

const TALL = { viewport: { width: 480, height: 560 } };
const chip = (key: string) => `.task-properties .property-${key}`;
const text = (page: Page, selector: string) => page.textContent(selector).then((s) => s?.trim());
const focusedClass = (page: Page) => page.evaluate(() => document.activeElement?.className ?? "");
const sentTask = async (page: Page) => {
  await expect.poll(() => named(page, "enqueue_capture")).toHaveLength(1);
  return ((await named(page, "enqueue_capture"))[0]!.args as { task: Record<string, unknown> }).task;
};
const sizes = async (page: Page) => (await named(page, "plugin:window|set_size")).map((c) => c.args);
/** Lets the resize observers and animation frames of the last change run. */
const settle = (page: Page) =>
  page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(done)))));
const emit = (page: Page, event: string) =>
  page.evaluate((e) => (window as unknown as { __fakeEmit(e: string): void }).__fakeEmit(e), event);
const todayIn = (zone: string, plus = 0) => {
  const at = new Date(Date.now() + plus * 86_400_000);
  return new Intl.DateTimeFormat("en-CA", { timeZone: zone, year: "numeric", month: "2-digit", day: "2-digit" }).format(at);
};

describe("property bar by mouse", () => {
  it("shows the chips of a new draft, then Tomorrow adds the time chip; clearing the date clears time, repeat and reminder", async () => {
    const errors: string[] = [];
    const page = await open({ account: ACCOUNT }, errors, TALL);
    await page.waitForSelector(".task-properties");
    const shown = await page.$$eval(".task-properties > button", (bs) => bs.map((b) => b.className.split(" ")[2]));
    expect(shown).toEqual(["property-date", "property-duration", "property-priority", "property-list", "property-tags", "property-more"]);
    expect(await text(page, chip("duration"))).toBe("Duration");

    await page.click(chip("date"));
    await page.click(".property-popover-date >> text=Tomorrow");
    expect(await page.$(".property-popover")).toBeNull();
    expect(await text(page, chip("date"))).toBe("Tomorrow");
    expect(await page.getAttribute(chip("date"), "class")).toContain("is-filled");

    await page.click(chip("time"));
    await page.click(".time-picker-option >> text=09:30");
    await page.click(chip("more"));
    await page.click(chip("repeat"));
    await page.click(".property-popover-repeat >> text=Every week");
    await page.click(chip("reminder"));
    await page.click(".property-popover-reminder >> text=15 min before");
    expect(await text(page, chip("reminder"))).toBe("15 min before");
    expect(await text(page, chip("date"))).toBe("Tomorrow");
    await page.screenshot({ path: join(SHOTS, "bar-filled.png") });

    await page.click(chip("date"));
    await page.click(".property-popover-date >> text=Clear date");
    expect(await page.$(chip("time"))).toBeNull();
    expect(await page.$(chip("repeat"))).toBeNull();
    await page.fill(".composer-title", "Plan");
    await page.click(".desktop-save");
    expect(await sentTask(page)).toMatchObject({ day: null, time: "", repeat: null, reminderMinutes: null });
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it("sends 30 for an empty or zero custom duration and refuses 500 at submit", async () => {
    const page = await open({ account: ACCOUNT }, [], TALL);
    await page.fill(".composer-title", "Long one");
    await page.click(chip("duration"));
    await page.fill(".property-duration-input", "0");
    expect(await page.$(".property-popover-duration")).not.toBeNull();
    expect(await text(page, chip("duration"))).toBe("30 min");
    await page.fill(".property-duration-input", "500");
    expect(await text(page, chip("duration"))).toBe("8 h 20 min");
    await page.keyboard.press("Escape");
    await page.click(".desktop-save");
    await expect.poll(() => text(page, ".desktop-capture-status")).toContain("Could not apply this change.");
    expect(await named(page, "enqueue_capture")).toEqual([]);

    await page.click(chip("duration"));
    await page.fill(".property-duration-input", "");
    await page.click(".property-popover-duration >> text=45 min");
    await page.click(".desktop-save");
    expect(await sentTask(page)).toMatchObject({ duration: 45, unestimated: false });
    await page.context().close();
  });

  it("marks an overdue deadline and offers lists with their marks", async () => {
    const lists = [
      { name: "Home", color: "green" },
      { name: "Old", archived: true },
      { name: "Work" },
      { name: "Trips", emoji: "✈️" },
    ];
    const page = await open({ account: { ...ACCOUNT, lists } }, [], TALL);
    await page.click(chip("more"));
    await page.click(chip("deadline"));
    await page.fill(".property-popover-deadline .property-date-input", "2020-01-31");
    await page.keyboard.press("Enter");
    expect(await page.getAttribute(chip("deadline"), "class")).toContain("deadline-overdue");
    expect(await text(page, chip("deadline"))).toBe("Jan 31");

    await page.click(chip("list"));
    const items = await page.$$eval(".property-popover-list [role=menuitemradio]", (els) =>
      els.map((el) => [el.textContent, (el.querySelector(".list-dot") as HTMLElement | null)?.style.background ?? el.querySelector(".list-emoji")?.textContent]),
    );
    expect(items).toEqual([["Inbox", undefined], ["Home", "rgb(47, 158, 104)"], ["Work", "rgb(232, 102, 28)"], ["✈️Trips", "✈️"]]);
    const checked = () =>
      page.$$eval(".property-popover-list [role=menuitemradio]", (els) =>
        els.filter((el) => el.querySelector(".property-check")?.checkVisibility()).map((el) => el.textContent),
      );
    expect(await checked()).toEqual(["Inbox"]);
    await page.click(".property-popover-list >> text=Work");
    expect(await page.getAttribute(chip("list"), "aria-label")).toBe("Add to Work");
    await page.click(chip("list"));
    expect(await checked()).toEqual(["Work"]);
    await page.keyboard.press("Escape");
    // By keyboard: the menu opens on the current list; the arrows move, Enter chooses.
    await page.focus(chip("list"));
    await page.keyboard.press("Enter");
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe("Work");
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("Enter");
    expect(await page.getAttribute(chip("list"), "aria-label")).toBe("Add to Home");
    expect(await focusedClass(page)).toContain("property-list");
    await page.keyboard.press("Enter");
    await page.keyboard.press("End");
    await page.keyboard.press("Home");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press(" ");
    await page.fill(".composer-title", "Report");
    await page.click(".desktop-save");
    expect(await sentTask(page)).toMatchObject({ list: "Work", deadline: "2020-01-31" });
    await page.context().close();
  });
});

describe("property bar by keyboard", () => {
  it("chooses a priority and a time, reads 2pm, refuses 25, and returns the focus to the chip", async () => {
    const page = await open({ account: ACCOUNT }, [], TALL);
    await page.fill(".composer-title", "Call Bo");
    await page.focus(".composer-description");
    await page.keyboard.press("Tab");
    expect(await focusedClass(page)).toContain("property-date");
    await page.keyboard.press("Enter");
    await page.keyboard.press("Tab"); // Today -> Tomorrow
    await page.keyboard.press("Enter");
    expect(await focusedClass(page)).toContain("property-date");
    await page.keyboard.press("Tab");
    expect(await focusedClass(page)).toContain("property-time");
    await page.keyboard.press("Enter");
    expect(await focusedClass(page)).toBe("time-picker-input");
    await page.keyboard.type("25");
    await page.keyboard.press("Enter");
    expect(await text(page, ".property-popover-time [role=alert]")).toBe("That isn’t a time. Try 9, 14:30 or 2pm.");
    expect(await page.getAttribute(".time-picker-input", "aria-invalid")).toBe("true");
    await page.keyboard.press("Backspace");
    expect(await page.$(".property-popover-time [role=alert]")).toBeNull();
    await page.fill(".time-picker-input", "2pm");
    await page.keyboard.press("Enter");
    expect(await page.$(".property-popover")).toBeNull();
    expect(await text(page, chip("time"))).toBe("14:00");
    expect(await focusedClass(page)).toContain("property-time");

    // In the list the arrows, Home and End move the one Tab stop; Enter chooses.
    await page.keyboard.press("Enter");
    await page.keyboard.press("ArrowDown");
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe("14:00");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowUp");
    expect(await page.$$eval(".time-picker-option[tabindex='0']", (els) => els.map((e) => e.textContent))).toEqual(["14:15"]);
    await page.keyboard.press("End");
    await page.keyboard.press("ArrowDown");
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe("23:45");
    await page.keyboard.press("Home");
    await page.keyboard.press(" ");
    expect(await text(page, chip("time"))).toBe("00:00");

    await page.keyboard.press("Tab"); // duration
    await page.keyboard.press("Tab"); // priority
    await page.keyboard.press("Enter");
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe("No priority");
    const checks = await page.$$eval(".property-popover-priority .property-check", (els) => els.map((e) => e.checkVisibility()));
    expect(checks).toEqual([true, false, false, false, false]);
    await page.keyboard.press("Tab");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Enter"); // High
    expect(await page.getAttribute(chip("priority"), "class")).toContain("priority-high");
    expect(await focusedClass(page)).toContain("property-priority");

    await page.focus(".composer-title");
    await page.keyboard.press("Enter");
    expect(await sentTask(page)).toMatchObject({ priority: "high", day: todayIn("Europe/Berlin", 1), time: "00:00" });
    await page.context().close();
  });

  it("keeps the window while a popover is open on Escape, grows it to 560 and shrinks it back", async () => {
    const page = await open({ account: ACCOUNT });
    await expect.poll(() => named(page, "plugin:window|set_size")).not.toHaveLength(0);
    const card = await page.evaluate(() => Math.ceil(document.querySelector(".desktop-capture")!.getBoundingClientRect().height));
    await page.click(chip("priority"));
    await expect.poll(async () => (await named(page, "plugin:window|set_size")).at(-1)?.args).toEqual({ width: 480, height: 560 });
    // Placed below the chip for the window it is growing to, not flipped over the title.
    const [chipBox, popBox] = await page.evaluate(() =>
      [".property-priority", ".property-popover-priority"].map((s) => document.querySelector(s)!.getBoundingClientRect().toJSON()),
    );
    expect(popBox.top).toBe(chipBox.bottom + 6);
    expect(popBox.left).toBe(chipBox.left);
    await page.keyboard.press("Escape");
    expect(await page.$(".property-popover")).toBeNull();
    expect(await focusedClass(page)).toContain("property-priority");
    await expect.poll(async () => (await named(page, "plugin:window|set_size")).at(-1)?.args).toEqual({ width: 480, height: card });
    await page.click(chip("list"));
    await expect.poll(async () => (await named(page, "plugin:window|set_size")).at(-1)?.args).toEqual({ width: 480, height: 560 });
    await page.keyboard.press("Escape");
    expect(await named(page, "hide_capture")).toEqual([]);
    await page.keyboard.press("Escape");
    await expect.poll(() => named(page, "hide_capture")).toHaveLength(1);
    await page.context().close();
  });

  it("sends the window size once for each opening and closing of a popover", async () => {
    const page = await open({ account: ACCOUNT });
    await expect.poll(() => named(page, "plugin:window|set_size")).not.toHaveLength(0);
    await settle(page);
    const card = (await sizes(page)).at(-1);
    const before = (await sizes(page)).length;
    await page.click(chip("priority"));
    await settle(page);
    await page.keyboard.press("Escape");
    await settle(page);
    await page.click(chip("list"));
    await settle(page);
    await page.keyboard.press("Escape");
    await settle(page);
    expect((await sizes(page)).slice(before)).toEqual([{ width: 480, height: 560 }, card, { width: 480, height: 560 }, card]);
    await page.context().close();
  });

  it("closes the open popover on Escape wherever the focus is, and forgets it when the bar goes or the window opens again", async () => {
    const page = await open({ account: ACCOUNT });
    await expect.poll(() => named(page, "plugin:window|set_size")).not.toHaveLength(0);
    await settle(page);
    const card = (await sizes(page)).at(-1);
    // The focus went back to the chip while its popover stayed open.
    await page.click(chip("priority"));
    await page.keyboard.press("Shift+Tab");
    expect(await focusedClass(page)).toContain("property-priority");
    expect(await page.$(".property-popover-priority")).not.toBeNull();
    await page.keyboard.press("Escape");
    expect(await page.$(".property-popover")).toBeNull();
    expect(await named(page, "hide_capture")).toEqual([]);
    await expect.poll(async () => (await sizes(page)).at(-1)).toEqual(card);
    // The same with the focus gone on to the title, where it stays.
    await page.click(chip("priority"));
    await page.keyboard.press("Shift+Tab");
    await page.focus(".composer-title");
    await page.keyboard.press("Escape");
    expect(await page.$(".property-popover")).toBeNull();
    expect(await focusedClass(page)).toBe("composer-title");
    expect(await named(page, "hide_capture")).toEqual([]);

    // The settings view opened by keyboard while a popover is open.
    await page.click(chip("duration"));
    await page.keyboard.press("Shift+Tab");
    await page.focus(".desktop-capture-settings");
    await page.keyboard.press("Enter");
    await page.waitForSelector(".desktop-shortcut-field:enabled");
    await settle(page);
    expect((await sizes(page)).at(-1)!.height).toBeLessThan(560);
    await page.focus(".desktop-shortcut-cancel");
    await page.keyboard.press("Escape");
    await page.waitForSelector(".composer-title");
    await expect.poll(async () => (await sizes(page)).at(-1)).toEqual(card);

    // A new opening of the window starts with no popover open.
    await page.click(chip("date"));
    await expect.poll(async () => (await sizes(page)).at(-1)).toEqual({ width: 480, height: 560 });
    await emit(page, "capture-opened");
    await expect.poll(() => page.$(".property-popover")).toBeNull();
    await expect.poll(async () => (await sizes(page)).at(-1)).toEqual(card);
    // The opening gives the title the focus at the next frame; until then the key has no box.
    await expect.poll(() => focusedClass(page)).toBe("composer-title");
    await page.keyboard.press("Escape");
    await expect.poll(() => named(page, "hide_capture")).toHaveLength(1);
    await page.context().close();
  });

  it("shows the date field's last day on its chips and refuses it at submit with the page's message", async () => {
    const errors: string[] = [];
    const page = await open({ account: ACCOUNT }, errors, TALL);
    await page.fill(".composer-title", "Far away");
    await page.click(chip("date"));
    await page.fill(".property-popover-date .property-date-input", "275760-09-13");
    await page.keyboard.press("Enter");
    expect(await text(page, chip("date"))).toBe("275760-09-13");
    await page.click(chip("more"));
    await page.click(chip("deadline"));
    await page.fill(".property-popover-deadline .property-date-input", "275760-09-13");
    await page.keyboard.press("Enter");
    expect(await text(page, chip("deadline"))).toBe("275760-09-13");
    await page.press(".composer-title", "Enter");
    await expect.poll(() => page.textContent(".desktop-capture-status")).toBe(
      "Could not apply this change. Check the task fields; the workspace holds up to 1,000 tasks, including recurring occurrences.",
    );
    expect(await named(page, "enqueue_capture")).toEqual([]);
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it("on macOS keeps 48 pixels around the card, and at least 560 while a popover is open", async () => {
    const page = await open({ account: ACCOUNT }, [], { mac: true });
    await expect.poll(() => named(page, "plugin:window|set_size")).not.toHaveLength(0);
    const card = await page.evaluate(() => Math.ceil(document.querySelector(".desktop-capture")!.getBoundingClientRect().height));
    expect((await named(page, "plugin:window|set_size")).at(-1)?.args).toEqual({ width: 528, height: card + 48 });
    await page.click(chip("date"));
    await expect.poll(async () => (await named(page, "plugin:window|set_size")).at(-1)?.args).toEqual({ width: 528, height: Math.max(560, card + 48) });
    await page.click(".property-popover-date >> text=Today");
    await expect.poll(async () => (await named(page, "plugin:window|set_size")).at(-1)?.args).toEqual({ width: 528, height: card + 48 });
    await page.context().close();
  });

  it("keeps More pressed until the form comes back from the settings view", async () => {
    const page = await open({ account: ACCOUNT }, [], TALL);
    await page.click(chip("more"));
    expect(await page.$(chip("more"))).toBeNull();
    expect(await focusedClass(page)).toContain("property-deadline");
    await page.fill(".composer-title", "still here");
    await page.click(".desktop-capture-settings");
    await page.keyboard.press("Escape");
    await page.waitForSelector(chip("more"));
    expect(await page.$(chip("deadline"))).toBeNull();
    expect(await page.inputValue(".composer-title")).toBe("still here");
    await page.context().close();
  });

  it("shows a tooltip after the pointer rests, never over an open popover", async () => {
    const page = await open({ account: ACCOUNT }, [], TALL);
    // The page's own clock times the delay: a busy machine can stall the test's steps longer
    // than the delay, never the page's timer shorter.
    await page.evaluate((selector) => {
      const times: Record<string, number> = {};
      (window as unknown as { __tooltipTimes: Record<string, number> }).__tooltipTimes = times;
      document.querySelector(selector)!.addEventListener("pointerenter", () => (times.rest ??= performance.now()));
      new MutationObserver(() => {
        if (times.shown === undefined && document.querySelector(".property-tooltip")) times.shown = performance.now();
      }).observe(document.body, { childList: true, subtree: true });
    }, chip("duration"));
    await page.hover(chip("duration"));
    await page.waitForSelector(".property-tooltip", { timeout: 5000 });
    const times = await page.evaluate(() => (window as unknown as { __tooltipTimes: Record<string, number> }).__tooltipTimes);
    expect(times.shown! - times.rest!).toBeGreaterThanOrEqual(399);
    expect(await text(page, ".property-tooltip")).toBe("Time to set aside · 30 min");
    await page.click(chip("duration"));
    await page.waitForTimeout(600);
    expect(await page.$(".property-tooltip")).toBeNull();
    await page.context().close();
  });
});

describe("tag picker", () => {
  it("adds a tag with Enter without sending the capture, and refuses a 21st", async () => {
    const page = await open({ account: ACCOUNT }, [], TALL);
    await page.fill(".composer-title", "Tagged");
    await page.click(chip("tags"));
    expect(await focusedClass(page)).toBe("");
    expect(await page.evaluate(() => document.activeElement?.getAttribute("aria-label"))).toBe("Find or create a tag");
    await page.keyboard.type("  Home ");
    expect(await text(page, ".tag-picker-create")).toBe("Create tag “Home”");
    await page.keyboard.press("Enter");
    expect(await page.inputValue(".tag-picker-search input")).toBe("");
    await page.keyboard.type("HOME");
    expect(await page.$(".tag-picker-create")).toBeNull();
    expect(await page.$$eval(".tag-picker .tag-picker-name", (els) => els.map((e) => e.textContent))).toEqual(["Home"]);
    await page.keyboard.press("Enter"); // presses the first option: removes it
    expect(await text(page, chip("tags"))).toBe("Tags");
    await page.fill(".tag-picker-search input", "");
    for (let i = 1; i <= 20; i++) {
      await page.keyboard.type(`t${i}`);
      await page.keyboard.press("Enter");
    }
    await page.keyboard.type("one-more");
    expect(await page.isDisabled(".tag-picker-create")).toBe(true);
    await page.keyboard.press("Enter");
    expect(await page.getAttribute(chip("tags"), "aria-label")).toMatch(/^Tags: t1, t2, .*, t20$/);
    expect(await named(page, "enqueue_capture")).toEqual([]);
    await page.screenshot({ path: join(SHOTS, "bar-tags.png") });
    await page.keyboard.press("Escape");
    await page.click(".desktop-save");
    const task = await sentTask(page);
    expect((task.tags as string[]).length).toBe(20);
    await page.context().close();
  });
});

describe("popover warm-up", () => {
  it("lays the date and time popovers' contents out once after the load and places the first, each gone within its task, leaving the form, its focus and no observer behind", async () => {
    const errors: string[] = [];
    const page = await open({ account: ACCOUNT }, errors, TALL);
    // Set before the warm-up starts, a second after the load.
    await page.evaluate(() => {
      const seen: string[] = [];
      const lingered: string[] = [];
      new MutationObserver((records) => {
        for (const node of records.flatMap((r) => [...r.addedNodes])) {
          if (!(node instanceof HTMLElement) || !node.classList.contains("property-popover")) continue;
          seen.push(node.className);
          setTimeout(() => node.isConnected && lingered.push(node.className));
        }
      }).observe(document.body, { subtree: true, childList: true });
      // What the warm-up's placing starts to follow its box must all be stopped again.
      const warming = () => document.querySelector(".property-popover[aria-hidden='true']") !== null;
      const following = new Set<unknown>();
      let followed = 0;
      const start = (key: unknown) => {
        if (!warming()) return;
        following.add(key);
        followed++;
      };
      for (const Observer of [ResizeObserver, IntersectionObserver]) {
        const { observe, disconnect } = Observer.prototype;
        Observer.prototype.observe = function (this: ResizeObserver & IntersectionObserver, ...args: [Element]) {
          start(this);
          return observe.apply(this, args);
        };
        Observer.prototype.disconnect = function (this: ResizeObserver & IntersectionObserver) {
          following.delete(this);
          return disconnect.call(this);
        };
      }
      const { addEventListener: add, removeEventListener: remove } = EventTarget.prototype;
      // One key per target, type and listener.
      const keys = new WeakMap<object, Map<string, WeakMap<object, object>>>();
      const key = (target: EventTarget, type: string, listener: object) => {
        const types = keys.get(target) ?? keys.set(target, new Map()).get(target)!;
        const listeners = types.get(type) ?? types.set(type, new WeakMap()).get(type)!;
        return listeners.get(listener) ?? listeners.set(listener, {}).get(listener)!;
      };
      EventTarget.prototype.addEventListener = function (this: EventTarget, type, listener, options) {
        if (listener && (type === "scroll" || type === "resize")) start(key(this, type, listener));
        return add.call(this, type, listener, options);
      };
      EventTarget.prototype.removeEventListener = function (this: EventTarget, type, listener, options) {
        if (listener) following.delete(key(this, type, listener));
        return remove.call(this, type, listener, options);
      };
      Object.assign(window, {
        __warmup: { seen, lingered, following: () => ({ started: followed, left: following.size }) },
      });
    });
    const warmup = () =>
      page.evaluate(() => {
        const w = (window as unknown as { __warmup: { seen: string[]; lingered: string[]; following: () => object } })
          .__warmup;
        return { seen: w.seen, lingered: w.lingered, following: w.following() };
      });
    await expect.poll(async () => (await warmup()).seen.length, { timeout: 10_000 }).toBe(2);
    await settle(page);
    const { seen, lingered, following } = await warmup();
    expect(seen).toEqual(["property-popover property-popover-date", "property-popover property-popover-time"]);
    expect(lingered).toEqual([]);
    expect(following).toEqual({ started: expect.any(Number), left: 0 });
    expect((following as { started: number }).started).toBeGreaterThan(0);
    expect(await page.$(".property-popover")).toBeNull();
    expect(await focusedClass(page)).toBe("composer-title");
    expect(await sizes(page)).not.toContainEqual(expect.objectContaining({ height: 560 }));

    // The first popover opened after it is the real one, placed and focused as ever.
    await page.click(chip("date"));
    await expect.poll(() => page.$eval(".property-popover-date", (p) => (p as HTMLElement).style.opacity)).toBe("1");
    expect(await page.getAttribute(".property-popover-date", "role")).toBe("dialog");
    expect(errors).toEqual([]);
    await page.context().close();
  });
});
