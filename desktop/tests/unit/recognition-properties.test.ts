import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { apply_recognition, recognize_title_fields, type RecognizedSpan } from "../../src/recognition";
import { isDateText } from "../../src/task/dates";
import { draftDefaults } from "../../src/task/draft";
import { LOCALE_CODES } from "../../src/i18n/locales";
import { CASES, REFERENCE } from "../shared/recognition-cases";

const reference = new Date(...REFERENCE);
const locales = [...LOCALE_CODES, "en", "de", "es", "pl", "fr", "it", "pt", "nl", "sv", "da", "nb", "fi", "ja"];

// Pieces that the rules read, pieces around them, and noise.
const pieces = fc.oneof(
  fc.constantFrom(...CASES.map((c) => c.title)),
  fc.constantFrom("at", "on", "for", "next", "in", "2", "15", "7:30", "-", ",", ".", "am", "pm", "h", "min", "時", "日"),
  fc.constantFrom("🎉", "👩‍💻", "𝒳", "#tag", "a@b.c", "https://x.y/z", "\t", "  "),
  fc.string({ maxLength: 6 }),
);
const titles = fc.array(pieces, { minLength: 1, maxLength: 8 }).map((parts) => parts.join(" "));
const localeArb = fc.constantFrom(...locales);

function wellFormed(title: string, spans: readonly RecognizedSpan[]) {
  spans.forEach((s, i) => {
    expect(s.start).toBeGreaterThanOrEqual(0);
    expect(s.end).toBeGreaterThan(s.start);
    expect(s.end).toBeLessThanOrEqual(title.length);
    expect(s.text).toBe(title.slice(s.start, s.end));
    if (i > 0) expect(s.start).toBeGreaterThanOrEqual(spans[i - 1]!.end);
    if (s.field === "day") expect(isDateText(String(s.value))).toBe(true);
    if (s.field === "time") expect(s.value).toMatch(/^([01]\d|2[0-3]):[0-5]\d$/);
    if (s.field === "duration") {
      expect(Number.isInteger(s.value)).toBe(true);
      expect(s.value as number).toBeGreaterThanOrEqual(5);
      expect(s.value as number).toBeLessThanOrEqual(480);
    }
  });
  expect(new Set(spans.map((s) => s.field)).size).toBe(spans.length);
}

describe("recognize_title_fields over generated titles", { timeout: 60_000 }, () => {
  it("gives sorted, disjoint spans of the title's own text with values in range", () => {
    fc.assert(
      fc.property(titles, localeArb, (title, locale) => {
        wellFormed(title, recognize_title_fields(title, locale, reference));
      }),
      { numRuns: 400 },
    );
  });

  it("keeps offsets right after astral characters put before the title", () => {
    fc.assert(
      fc.property(titles, localeArb, fc.constantFrom("🎉 ", "👩‍💻 ", "𝒳𝒳 "), (title, locale, lead) => {
        fc.pre(lead.length + title.length <= 500);
        const plain = recognize_title_fields(title, locale, reference);
        const led = recognize_title_fields(lead + title, locale, reference);
        expect(led).toEqual(plain.map((s) => ({ ...s, start: s.start + lead.length, end: s.end + lead.length })));
      }),
      { numRuns: 300 },
    );
  });

  it("never leaves apply_recognition with an empty title", () => {
    fc.assert(
      fc.property(titles, localeArb, (title, locale) => {
        fc.pre(title.trim() !== "");
        const spans = recognize_title_fields(title, locale, reference);
        expect(apply_recognition({ ...draftDefaults(), title }, spans, "2026-12-16").title.trim()).not.toBe("");
      }),
      { numRuns: 400 },
    );
  });
});
