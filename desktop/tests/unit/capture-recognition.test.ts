import { describe, expect, it } from "vitest";
import { recognizeDraft } from "../../src/capture/recognition";
import { buildCaptureTask, draftDefaults, type ManualField } from "../../src/task/draft";

const draft = (title: string) => ({ ...draftDefaults(), title });
// 23:30 UTC on Tuesday 15 December 2026: already Wednesday in Tokyo.
const now = new Date(Date.UTC(2026, 11, 15, 23, 30));

describe("recognition in the capture form", { timeout: 60_000 }, () => {
  it("reads relative days from today in the account's zone", () => {
    expect(recognizeDraft(draft("call tomorrow"), [], "en", "Asia/Tokyo", now).effective.day).toBe("2026-12-17");
    expect(recognizeDraft(draft("call tomorrow"), [], "en", "America/New_York", now).effective.day).toBe("2026-12-16");
  });

  it("still draws with an unknown zone or none", () => {
    for (const zone of ["Not/AZone", "", undefined]) {
      const r = recognizeDraft(draft("call at 9"), [], "en", zone, now);
      expect(r.today).toMatch(/^\d{4}-\d{2}-\d{2}$/);
      expect(r.effective).toMatchObject({ title: "call", time: "09:00", day: r.today });
    }
  });

  it.each<[ManualField[], string, string | null, string]>([
    [[], "Call Anna", "2026-12-17", "18:00"],
    [["day"], "Call Anna tomorrow", null, "18:00"],
    [["day", "time"], "Call Anna tomorrow at 18:00", null, ""],
  ])("never takes a manual field from the title (%j)", (manual, title, day, time) => {
    const r = recognizeDraft(draft("Call Anna tomorrow at 18:00"), manual, "en", "Europe/Berlin", now);
    expect(r.effective).toMatchObject({ title, day: day ?? (time ? r.today : null), time });
    expect(r.spans.map((s) => s.field).filter((f) => manual.includes(f))).toEqual([]);
    expect(Object.keys(r.recognized).sort()).toEqual(["day", "time"].filter((f) => !manual.includes(f as ManualField)));
  });

  it.each<[string, ManualField[], boolean]>([
    ["nap for 20 min", [], false],
    ["nap for 20 min", ["duration"], false],
    ["nap", ["duration"], false],
    ["nap", [], true],
  ])("%s with manual %j submits unestimated %s", (title, manual, unestimated) => {
    const r = recognizeDraft(draft(title), manual, "en", "Europe/Berlin", now);
    const built = buildCaptureTask({
      effective: r.effective,
      manualFields: manual,
      durationRecognized: r.durationRecognized,
      draftId: "0b6f4f5e-8d2f-4a57-9a43-0d6f1c1a2b3c",
      nowMs: now.getTime(),
    });
    expect(built.ok && built.task).toMatchObject({ unestimated, title: manual.length ? title : "nap" });
  });
});
