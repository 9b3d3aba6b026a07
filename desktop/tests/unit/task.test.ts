import { describe, expect, it } from "vitest";
import { buildCaptureTask, draftDefaults, singleLineTitle, type Draft } from "../../src/task/draft";
import { isDateText } from "../../src/task/dates";
import { CaptureTask } from "../../src/task/schema";

const ID = "3f1c1a52-5e7b-4b54-9a57-0c2a6cf3b3a1";

function valid(extra: Record<string, unknown> = {}) {
  return {
    id: ID, title: "Buy milk", notes: "", day: null, time: "", duration: 30, done: false,
    createdAt: 1_700_000_000_000, ...extra,
  };
}

const ok = (r: Record<string, unknown>) => CaptureTask.safeParse(r).success;

function build(draft: Partial<Draft>, manual: ("day" | "time" | "duration")[] = []) {
  return buildCaptureTask({
    effective: { ...draftDefaults(), ...draft },
    manualFields: manual,
    durationRecognized: false,
    draftId: ID,
    nowMs: 1_700_000_000_123.7,
  });
}

describe("building the record", () => {
  it("gives the full default record for a plain title", () => {
    const r = build({ title: "  Call Anna  " });
    expect(r).toEqual({
      ok: true,
      task: {
        id: ID, title: "Call Anna", notes: "", day: null, time: "", duration: 30,
        unestimated: true, priority: "none", done: false, createdAt: 1_700_000_000_123,
        deadline: null, repeat: null,
      },
    });
  });

  it("marks the duration estimated when set by hand and keeps picker fields", () => {
    const r = build({ title: "x", duration: 45, list: " Work ", tags: ["a"], reminderMinutes: null }, [
      "duration",
    ]);
    expect(r.ok && r.task).toMatchObject({ unestimated: false, duration: 45, list: "Work", tags: ["a"] });
    expect(r.ok && "reminderMinutes" in r.task).toBe(true);
  });

  it("moves the title's tag tokens into the tags", () => {
    const r = build({ title: "Buy milk @home now", tags: ["Work"] });
    expect(r.ok && r.task).toMatchObject({ title: "Buy milk now", tags: ["Work", "home"] });
    const alone = build({ title: "@home" });
    expect(alone.ok && alone.task).toMatchObject({ title: "@home", tags: ["home"] });
  });

  it("keeps in the title the tokens past twenty tags and takes names of two-unit letters only up to 80 units", () => {
    const tokens = Array.from({ length: 22 }, (_, i) => `@t${i}`).join(" ");
    const r = build({ title: `Plan ${tokens}` });
    expect(r.ok && r.task.title).toBe("Plan @t20 @t21");
    expect(r.ok && r.task.tags).toHaveLength(20);
    const long = `@${"\u{1D41B}".repeat(41)}`;
    expect(build({ title: `Read ${long}` })).toMatchObject({ ok: true, task: { title: `Read ${long}` } });
  });

  it.each([
    ["blank title", { title: "   " }],
    ["title of U+0085 only", { title: "\u0085" }],
    ["custom duration out of range", { title: "x", duration: 481 }],
    ["reminder without a time", { title: "x", day: "2026-05-01", reminderMinutes: 15 }],
  ])("refuses %s", (_name, draft) => {
    expect(build(draft)).toEqual({ ok: false });
  });

  it("makes pasted line breaks spaces", () => {
    expect(singleLineTitle("one\ntwo\n\nthree")).toBe("one two  three");
  });
});

describe("CaptureTask", () => {
  it("counts title length in UTF-16 code units and trims it", () => {
    expect(ok(valid({ title: ` ${"a".repeat(2000)} ` }))).toBe(true);
    expect(CaptureTask.parse(valid({ title: `  ${"a".repeat(2000)}  ` })).title).toHaveLength(2000);
    expect(ok(valid({ title: "😀".repeat(1000) }))).toBe(true);
    expect(ok(valid({ title: "😀".repeat(1001) }))).toBe(false);
    expect(ok(valid({ notes: "n".repeat(20001) }))).toBe(false);
    expect(CaptureTask.parse(valid({ notes: " keep " })).notes).toBe(" keep ");
  });

  it.each([
    [{ duration: 5 }, true], [{ duration: 480 }, true], [{ duration: 4 }, false],
    [{ duration: 481 }, false], [{ duration: 30.5 }, false],
    [{ time: "09:30", day: "2026-01-02" }, true], [{ time: "23:59", day: "2026-01-02" }, true],
    [{ time: "24:00", day: "2026-01-02" }, false], [{ time: "9:30", day: "2026-01-02" }, false],
    [{ time: "" }, true],
    [{ time: "10:00" }, false], [{ repeat: "daily" }, false], [{ repeat: "daily", day: "2026-01-02" }, true],
    [{ reminderMinutes: 5, day: "2026-01-02" }, false],
    [{ reminderMinutes: 5, day: "2026-01-02", time: "10:00" }, true],
    [{ reminderMinutes: 10, day: "2026-01-02", time: "10:00" }, false],
    [{ reminderMinutes: null }, true],
    [{ completedAt: 5 }, false], [{ done: true, completedAt: 5 }, true],
    [{ done: true, completedAt: 5, skippedAt: 6 }, false], [{ skippedAt: null }, true],
    [{ parentId: ID }, false], [{ parentId: "other" }, true], [{ parentId: null }, true],
    [{ createdAt: 8_640_000_000_000_001 }, false], [{ createdAt: -1 }, false],
    [{ priority: "urgent" }, true], [{ priority: "critical" }, false],
    [{ tags: Array.from({ length: 20 }, (_, i) => `t${i}`) }, true],
    [{ tags: Array.from({ length: 21 }, (_, i) => `t${i}`) }, false],
    [{ tags: ["Home", "home"] }, false], [{ tags: [` ${"t".repeat(80)} `] }, true],
    [{ tags: ["t".repeat(81)] }, false], [{ tags: ["  "] }, false],
    [{ list: null }, true], [{ list: " " }, false],
    [{ deadline: "2026-04-31" }, false], [{ deadline: "2026-04-30" }, true],
    [{ subtasks: [{ id: "a", title: "x", done: false }] }, true],
    [{ subtasks: [{ id: "a", title: "x", done: false }, { id: "a", title: "y", done: true }] }, false],
    [{ subtasks: [{ id: "a", title: "x", done: false, extra: 1 }] }, false],
    [{ titel: "typo" }, false],
    [{ id: "has space" }, false], [{ id: "a".repeat(129) }, false],
  ])("%j → %s", (extra, expected) => {
    expect(ok(valid(extra))).toBe(expected);
  });

  // The program refuses a title that is blank once its White_Space is trimmed, and the bridge
  // cannot read a lone surrogate anywhere in the record; the page refuses both first.
  it.each([
    [{ title: "\u0085" }, null],
    [{ title: "\u0085\u2028 \u3000" }, null],
    [{ title: "\u0085 Call \u0085" }, "Call"],
    [{ title: "\ufeffCall" }, "\ufeffCall"],
    [{ title: "Call \ud83d" }, null],
    [{ title: "\ude00 Call" }, null],
    [{ title: "Call 😀" }, "Call 😀"],
    [{ notes: "a\udc00b" }, null],
    [{ tags: ["x\ud800"] }, null],
    [{ list: "\udfff" }, null],
    [{ tags: ["\u0085x"] }, "Buy milk"],
  ])("%j → title %j", (extra, title) => {
    const parsed = CaptureTask.safeParse(valid(extra));
    expect(parsed.success ? parsed.data.title : null).toBe(title);
  });

  it("fills a missing priority with none", () => {
    expect(CaptureTask.parse(valid()).priority).toBe("none");
  });
});

describe("date texts", () => {
  it.each([
    ["2024-02-29", true], ["2023-02-29", false], ["2026-02-30", false], ["2026-13-01", false],
    ["0000-01-01", true], ["9999-12-31", true], ["2026-1-01", false], ["２０２６-01-01", false],
    ["2026-01-01T00:00", false],
  ])("%s → %s", (text, expected) => {
    expect(isDateText(text)).toBe(expected);
  });
});
