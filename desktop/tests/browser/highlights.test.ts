import { join } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { ACCOUNT, named, open, SHOTS, useBrowser } from "./harness";
import { decodePng } from "./png";

useBrowser();

interface Misfit {
  offset: number;
  what: string;
  by: number;
}

/**
 * For the first and last character of every line piece of every mark that the textarea shows,
 * finds by hit-testing the textarea where its caret moves past that character (the middle of
 * the glyph) and where the line above ends, and compares both with the layer's own text.
 */
function markMisfits(): { checked: number; misfits: Misfit[] } {
  const ta = document.querySelector<HTMLTextAreaElement>(".composer-title")!;
  const layer = document.querySelector(".composer-title-highlights")!;
  const box = ta.getBoundingClientRect();
  const lineHeight = parseFloat(getComputedStyle(ta).lineHeight);
  const contentTop = layer.getBoundingClientRect().top + 3 - layer.scrollTop;
  const caretAt = (x: number, y: number) => {
    const p = document.caretPositionFromPoint(x, y);
    return p && p.offsetNode === ta ? p.offset : -1;
  };
  const bisect = (lo: number, hi: number, past: (v: number) => boolean) => {
    for (let k = 0; k < 30; k++) {
      const mid = (lo + hi) / 2;
      if (past(mid)) hi = mid;
      else lo = mid;
    }
    return hi;
  };
  const misfits: Misfit[] = [];
  let checked = 0;
  let offset = 0;
  const walker = document.createTreeWalker(layer, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node.textContent ?? "";
    if (node.parentElement?.tagName === "MARK") {
      const rects = Array.from(text, (_c, i) => {
        const range = document.createRange();
        range.setStart(node!, i);
        range.setEnd(node!, i + 1);
        return range.getClientRects()[0];
      });
      rects.forEach((r, i) => {
        const prev = rects[i - 1];
        const next = rects[i + 1];
        const edge = !prev || !next || prev.top !== r!.top || next.top !== r!.top;
        if (!r || !edge || /\s/.test(text[i]!)) return;
        const y = (r.top + r.bottom) / 2;
        // The layer's own line boxes: its content edge, less its scroll, in steps of a line.
        const line = Math.floor((y - contentTop) / lineHeight);
        const lineTop = contentTop + line * lineHeight;
        // Only lines that the textarea shows whole.
        if (lineTop < box.top - 0.5 || lineTop + lineHeight > box.bottom + 0.5) return;
        const c = offset + i;
        const mid = (r.left + r.right) / 2;
        const x = bisect(r.left - 4, r.right + 4, (v) => caretAt(v, y) > c);
        misfits.push({ offset: c, what: "x", by: x - mid });
        const xIn = r.left + (r.right - r.left) / 4;
        // Above the first line lies the textarea's edge, above any other the line before.
        const top = bisect(r.top - lineHeight / 2, y, (v) => caretAt(xIn, v) === c);
        misfits.push({ offset: c, what: "y", by: top - lineTop });
        checked++;
      });
    }
    offset += text.length;
  }
  return { checked, misfits: misfits.filter((m) => Math.abs(m.by) > 0.5) };
}

const marks = (page: Page) => page.$$eval(".composer-title-highlights mark", (ms) => ms.map((m) => m.textContent));
const scrolls = (page: Page) =>
  page.evaluate(() => {
    const ta = document.querySelector<HTMLTextAreaElement>(".composer-title")!;
    const layer = document.querySelector<HTMLElement>(".composer-title-highlights")!;
    return {
      height: ta.getBoundingClientRect().height,
      top: ta.scrollTop,
      layerTop: layer.scrollTop,
      width: ta.clientWidth,
      layerWidth: layer.getBoundingClientRect().width - 6,
    };
  });

function tomorrowIn(timeZone: string): string {
  const today = new Intl.DateTimeFormat("en-CA", { timeZone }).format(new Date());
  const next = new Date(`${today}T12:00:00Z`);
  next.setUTCDate(next.getUTCDate() + 1);
  return next.toISOString().slice(0, 10);
}

const LONG =
  "Call @anna about the quarterly planning review with @finance-team and bring the printed " +
  "slides @slides before the long lunch break @lunch then write up the notes for @everyone";

describe("title highlights in Chromium", () => {
  it("keeps every mark behind its words, on one line, wrapped, scrolled and resized", async () => {
    const errors: string[] = [];
    const page = await open({ account: ACCOUNT }, errors);
    await page.waitForSelector(".composer-title");
    expect(await page.getAttribute(".composer-title-highlights", "aria-hidden")).toBe("true");

    await page.fill(".composer-title", "Call @anna tomorrow");
    expect(await marks(page)).toEqual(["@anna", "tomorrow"]);
    expect(await page.evaluate(markMisfits)).toEqual({ checked: 4, misfits: [] });
    await page.screenshot({ path: join(SHOTS, "title-marked.png"), clip: { x: 0, y: 48, width: 480, height: 60 } });
    expect((await scrolls(page)).height).toBe(26);

    await page.fill(".composer-title", "Call @anna about the quarterly planning review with @finance-team");
    expect((await scrolls(page)).height).toBeGreaterThan(40);
    const wrapped = await page.evaluate(markMisfits);
    expect(wrapped.checked).toBeGreaterThanOrEqual(4);
    expect(wrapped.misfits).toEqual([]);

    await page.fill(".composer-title", "");
    await page.locator(".composer-title").pressSequentially(LONG);
    await page.screenshot({ path: join(SHOTS, "title-highlights.png"), clip: { x: 0, y: 48, width: 480, height: 110 } });
    let s = await scrolls(page);
    expect(s.height).toBe(72);
    expect(s.top).toBeGreaterThan(0);
    expect(s.layerTop).toBe(s.top);
    expect(s.layerWidth).toBe(s.width);
    const scrolled = await page.evaluate(markMisfits);
    expect(scrolled.checked).toBeGreaterThan(0);
    expect(scrolled.misfits).toEqual([]);

    await page.evaluate(() => (document.querySelector(".composer-title")!.scrollTop = 0));
    await expect.poll(async () => (await scrolls(page)).layerTop).toBe(0);
    expect((await page.evaluate(markMisfits)).misfits).toEqual([]);

    // The form is built anew after the settings view: the box grows and the layer aligns again.
    await page.click(".desktop-capture-settings");
    await page.waitForSelector(".desktop-shortcut-settings");
    await page.click(".desktop-capture-back button");
    await page.waitForSelector(".composer-title");
    // Focusing the rebuilt box scrolls it to the caret; the layer follows on the scroll event.
    await expect
      .poll(async () => {
        const now = await scrolls(page);
        return now.layerTop - now.top;
      })
      .toBe(0);
    s = await scrolls(page);
    expect(s.height).toBe(72);
    expect(s.layerTop).toBe(s.top);
    expect(s.layerWidth).toBe(s.width);
    expect((await page.evaluate(markMisfits)).misfits).toEqual([]);

    await page.setViewportSize({ width: 360, height: 320 });
    await expect.poll(async () => (await scrolls(page)).layerWidth).toBe((await scrolls(page)).width);
    s = await scrolls(page);
    expect(s.width).toBeLessThan(400);
    expect((await page.evaluate(markMisfits)).misfits).toEqual([]);
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it("marks recognised words but not words led by #, and submits them", async () => {
    const page = await open({ account: ACCOUNT });
    await page.waitForSelector(".desktop-save:disabled");
    await page.fill(".composer-title", "Plan #work tomorrow");
    expect(await marks(page)).toEqual(["tomorrow"]);
    await page.press(".composer-title", "Enter");
    await expect.poll(() => named(page, "enqueue_capture")).toHaveLength(1);
    const [sent] = await named(page, "enqueue_capture");
    const task = sent!.args.task as Record<string, unknown>;
    expect(task).toMatchObject({ title: "Plan #work" });
    expect(task.day).toBe(tomorrowIn(ACCOUNT.timezone));
    expect(task).not.toHaveProperty("tags");
    await page.context().close();
  });

  it("keeps a recognised day or duration as text from its chip, by mouse and by keyboard", async () => {
    const page = await open({ account: ACCOUNT }, [], { viewport: { width: 480, height: 560 } });
    await page.waitForSelector(".desktop-save:disabled");
    await page.fill(".composer-title", "Call Anna tomorrow for 2 hours");
    expect(await marks(page)).toEqual(["tomorrow", "for 2 hours"]);
    const date = ".task-properties .property-date";
    const duration = ".task-properties .property-duration";
    expect(await page.getAttribute(date, "class")).toContain("is-recognized");
    expect(await page.getAttribute(duration, "class")).toMatch(/is-filled.*is-recognized|is-recognized.*is-filled/);
    expect(await page.textContent(`${date} .property-value`)).toBe("Tomorrow");

    await page.click(date);
    const first = ".property-popover-date > :first-child";
    expect(await page.getAttribute(first, "class")).toBe("property-ignore-recognition");
    expect(await page.textContent(first)).toBe("Keep “tomorrow” as text");
    await page.screenshot({ path: join(SHOTS, "date-popover-recognized.png") });
    await page.click(first);
    await page.waitForSelector(".property-popover", { state: "detached" });
    expect(await page.inputValue(".composer-title")).toBe("Call Anna tomorrow for 2 hours");
    expect(await marks(page)).toEqual(["for 2 hours"]);
    expect(await page.getAttribute(date, "class")).not.toContain("is-recognized");
    expect(await page.getAttribute(date, "class")).toContain("is-empty");

    await page.focus(duration);
    await page.keyboard.press("Enter");
    await page.waitForSelector(".property-popover-duration .property-ignore-recognition");
    expect(await page.textContent(".property-popover-duration .property-ignore-recognition")).toBe(
      "Keep “for 2 hours” as text",
    );
    await page.focus(".property-popover-duration .property-ignore-recognition");
    await page.keyboard.press("Enter");
    await page.waitForSelector(".property-popover", { state: "detached" });
    expect(await page.evaluate(() => document.activeElement?.className)).toContain("property-duration");
    expect(await marks(page)).toEqual([]);
    // Dismissed, the duration counts as chosen by hand: the draft's own 30 minutes.
    expect(await page.getAttribute(duration, "class")).not.toContain("is-recognized");
    expect(await page.textContent(`${duration} .property-value`)).toBe("30 min");

    await page.click(".desktop-save");
    await expect.poll(() => named(page, "enqueue_capture")).toHaveLength(1);
    const [sent] = await named(page, "enqueue_capture");
    expect(sent!.args.task).toMatchObject({
      title: "Call Anna tomorrow for 2 hours", day: null, duration: 30, unestimated: false,
    });
    await page.context().close();
  });

  it("submits the title's tags and leaves a token with punctuation in the title", async () => {
    const page = await open({ account: ACCOUNT });
    await page.waitForSelector(".desktop-save:disabled");
    await page.fill(".composer-title", "Buy milk @home now, mail@home @x,");
    expect(await marks(page)).toEqual(["@home"]);
    await page.press(".composer-title", "Enter");
    await expect.poll(() => named(page, "enqueue_capture")).toHaveLength(1);
    const [sent] = await named(page, "enqueue_capture");
    expect(sent!.args.task).toMatchObject({ title: "Buy milk now, mail@home @x,", tags: ["home"] });

    // Past twenty tags a token stays in the title, unmarked.
    const tokens = Array.from({ length: 22 }, (_, i) => `@t${i}`);
    await page.fill(".composer-title", `Plan ${tokens.join(" ")}`);
    expect(await marks(page)).toEqual(tokens.slice(0, 20));
    await page.press(".composer-title", "Enter");
    await expect.poll(() => named(page, "enqueue_capture")).toHaveLength(2);
    const task = (await named(page, "enqueue_capture"))[1]!.args.task as { title: string; tags: string[] };
    expect(task.title).toBe("Plan @t20 @t21");
    expect(task.tags).toHaveLength(20);
    await page.context().close();
  });

  it("shows no mark of a scrolled-away line outside the title box", async () => {
    const page = await open({ account: ACCOUNT });
    await page.waitForSelector(".composer-title");
    const words = Array.from({ length: 24 }, (_, i) => `@tag${i}`).join(" ");
    await page.locator(".composer-title").fill(words);
    // One line scrolled away above, more hidden below; the focus ring is not in the way.
    await page.evaluate(() => {
      const ta = document.querySelector<HTMLTextAreaElement>(".composer-title")!;
      ta.scrollTop = 24;
      ta.blur();
    });
    await expect.poll(() => page.evaluate(() => document.querySelector(".composer-title-highlights")!.scrollTop)).toBe(24);
    const box = await page.evaluate(() => {
      const r = document.querySelector(".composer-title")!.getBoundingClientRect();
      return { left: Math.ceil(r.left), right: Math.floor(r.right), top: Math.floor(r.top), bottom: Math.ceil(r.bottom) };
    });
    const shot = decodePng(await page.screenshot());
    const stray: string[] = [];
    for (const y of [box.top - 3, box.top - 2, box.top - 1, box.bottom, box.bottom + 1, box.bottom + 2]) {
      for (let x = box.left; x < box.right; x++) {
        const [r, g, b] = shot.at(x, y);
        if (r !== 0xfd || g !== 0xfe || b !== 0xfd) stray.push(`${x},${y}`);
      }
    }
    expect(stray.slice(0, 5)).toEqual([]);
    await page.context().close();
  });
});
