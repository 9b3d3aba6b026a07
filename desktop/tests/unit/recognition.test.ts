import { describe, expect, it } from "vitest";
import { apply_recognition, normalize_recognition_locale, recognize_title_fields } from "../../src/recognition";
import { draftDefaults } from "../../src/task/draft";
import { CASES, expected, outcome, REFERENCE } from "../shared/recognition-cases";

const reference = new Date(...REFERENCE);
const read = (title: string, locale = "en") => recognize_title_fields(title, locale, reference);

// The first titles compile the patterns and the date parser; a loaded machine may take seconds.
describe("recognize_title_fields", { timeout: 60_000 }, () => {
  it.each(CASES.map((c) => [c.locale, c.title, c] as const))("%s: %s", (_locale, _title, c) => {
    expect(outcome(c, read(c.title, c.locale))).toEqual(expected(c));
  });

  it("refuses titles over 500 UTF-16 units, also when they end in a day", () => {
    const filler = "x".repeat(491);
    expect(read(`${filler} tomorrow`)).toHaveLength(1);
    expect(read(`${filler}y tomorrow`)).toEqual([]);
  });

  it("gives offsets in UTF-16 units after astral characters", () => {
    const title = "🎉🎉 call tomorrow";
    const [span] = read(title);
    expect(span).toMatchObject({ start: 10, end: 18, text: "tomorrow" });
    expect(title.slice(span!.start, span!.end)).toBe("tomorrow");
  });

  it("returns the spans sorted by start", () => {
    const spans = read("at 9 tomorrow for 30 min");
    expect(spans.map((s) => s.field)).toEqual(["time", "day", "duration"]);
  });
});

describe("normalize_recognition_locale", () => {
  it.each([
    ["pt-BR", "pt"],
    ["pt_PT", "pt"],
    ["no", "nb"],
    ["nn-NO", "nb"],
    ["nb", "nb"],
    ["de-AT", "de"],
    ["JA", "ja"],
    ["zh-CN", "en"],
    ["", "en"],
  ])("%s reads as %s", (locale, code) => {
    expect(normalize_recognition_locale(locale)).toBe(code);
  });
});

describe("apply_recognition", () => {
  const draft = (title: string) => ({ ...draftDefaults(), title });
  const today = "2026-12-16";

  it.each([
    ["Call Anna tomorrow at 18:00", "en", "Call Anna", "2026-12-17", "18:00"],
    ["tomorrow", "en", "tomorrow", "2026-12-17", ""],
    ["call at 9", "en", "call", today, "09:00"],
    ["at 9 tomorrow", "en", "at 9 tomorrow", "2026-12-17", "09:00"],
    ["明日の会議", "ja", "会議", "2026-12-17", ""],
    ["明日15時に電話", "ja", "電話", "2026-12-17", "15:00"],
  ])("%s (%s) → %s on %s at %s", (title, locale, effective, day, time) => {
    const next = apply_recognition(draft(title), read(title, locale), today);
    expect(next).toMatchObject({ title: effective, day, time });
  });

  it("takes a duration as a number and leaves the given draft alone", () => {
    const given = draft("  nap   for 20 min  now ");
    const next = apply_recognition(given, read(given.title), today);
    expect(next).toMatchObject({ title: "nap now", duration: 20 });
    expect(given.title).toBe("  nap   for 20 min  now ");
    expect(given.duration).toBe(30);
  });

  it("keeps a title without spans as typed, and a day set by hand under a time", () => {
    expect(apply_recognition(draft("  plain  "), [], today).title).toBe("  plain  ");
    const manual = { ...draft("call at 9"), day: "2026-12-20" };
    expect(apply_recognition(manual, read(manual.title), today)).toMatchObject({ day: "2026-12-20", time: "09:00" });
  });
});
