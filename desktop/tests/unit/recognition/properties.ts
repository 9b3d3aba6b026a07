// Properties of every reading, over titles made of the tables' own words, numbers and noise, on every page locale.
import fc from "fast-check";
import { beforeAll, describe, expect, it } from "vitest";
import { apply_recognition, recognize_title_fields, type RecognizedSpan } from "../../../src/recognition";
import { TABLES } from "../../../src/recognition/tables";
import { LOCALE_CODES } from "../../../src/i18n/locales";
import { isDateText } from "../../../src/task/dates";
import { draftDefaults } from "../../../src/task/draft";
import { REFERENCE } from "./tables/cases";

const LOCALES = [...LOCALE_CODES, "xx-YY"];
const TODAY = "2026-12-16";
const RUNS = 300;
const WARM_UP_MS = 60_000;
const PROPERTY_MS = 60_000;

// Plain entries only: the tables' regular-expression fragments are not text a user types.
const PLAIN = /^[\p{L}' -]+$/u;
function tableWords(): string[] {
  const words = new Set<string>();
  const add = (value: unknown): void => {
    if (typeof value === "string") {
      const word = value.replace(/^\*?~?/, "");
      if (PLAIN.test(word)) words.add(word);
    } else if (Array.isArray(value)) value.forEach(add);
    else if (value && typeof value === "object") Object.values(value).forEach(add);
  };
  for (const table of TABLES) add({ ...table, code: undefined, numbers: table.numbers?.map(([word]) => word) });
  return [...words];
}

const NOISE = [
  "Call", "Anna", "🎉", "👩‍💻", "x", "#tomorrow", "@home", "anna@example.com", "https://x.test/at/9", "-", ",", ".", "’",
  "9", "14", "7pm", "12am", "18:00", "7:30", "9.30", "2h30", "14h", "1.5", "2,5", "90", "3", "24.", "5.", "2026-12-01",
  "2027-02-29", "5/12", "明日", "15時", "来週", "3日後", "毎日", "UTC",
];

const word = fc.oneof(fc.constantFrom(...tableWords()), fc.constantFrom(...NOISE), fc.string({ maxLength: 4 }));
const separator = fc.constantFrom(" ", " ", " ", "  ", "\t", "", ", ");
const title = fc
  .array(fc.tuple(word, separator), { maxLength: 10 })
  .map((parts) => parts.map(([w, s]) => w + s).join(""));
const locale = fc.constantFrom(...LOCALES);

function checkSpans(text: string, spans: readonly RecognizedSpan[]): void {
  const fields = spans.map((s) => s.field);
  expect(new Set(fields).size, "a field twice").toBe(fields.length);
  let last = 0;
  for (const span of spans) {
    expect(span.start).toBeGreaterThanOrEqual(last);
    expect(span.end).toBeGreaterThan(span.start);
    expect(span.end).toBeLessThanOrEqual(text.length);
    expect(span.text).toBe(text.slice(span.start, span.end));
    last = span.start;
    if (span.field === "day") expect(isDateText(String(span.value)), String(span.value)).toBe(true);
    else if (span.field === "time") expect(span.value).toMatch(/^([01]\d|2[0-3]):[0-5]\d$/);
    else {
      expect(Number.isInteger(span.value)).toBe(true);
      expect(span.value).toBeGreaterThanOrEqual(5);
      expect(span.value).toBeLessThanOrEqual(480);
    }
  }
}

export function readingProperties(): void {
  describe("every reading", () => {
    beforeAll(() => {
      for (const code of LOCALES) recognize_title_fields("Call Anna tomorrow at 18:00 🎉", code, REFERENCE);
    }, WARM_UP_MS);

    it(
      "gives spans sorted by start, of the title's own text, with values in range",
      () => {
        fc.assert(
          fc.property(title, locale, (text, page) => checkSpans(text, recognize_title_fields(text, page, REFERENCE))),
          { numRuns: RUNS },
        );
      },
      PROPERTY_MS,
    );

    it(
      "keeps its offsets in UTF-16 units after an astral character",
      () => {
        fc.assert(
          fc.property(title, locale, (text, page) => {
            const plain = recognize_title_fields(text, page, REFERENCE);
            const shifted = recognize_title_fields(`🎉 ${text}`, page, REFERENCE);
            expect(shifted).toEqual(plain.map((s) => ({ ...s, start: s.start + 3, end: s.end + 3 })));
          }),
          { numRuns: RUNS },
        );
      },
      PROPERTY_MS,
    );

    it(
      "never leaves the applied draft without a title",
      () => {
        fc.assert(
          fc.property(title, locale, (text, page) => {
            const draft = { ...draftDefaults(), title: text };
            const spans = recognize_title_fields(text, page, REFERENCE);
            const applied = apply_recognition(draft, spans, TODAY);
            if (text.trim() !== "") expect(applied.title.trim()).not.toBe("");
            // With spans the title is cut and tidied, or, when nothing is left, the typed one trimmed.
            if (spans.length > 0 && applied.title !== text.trim()) {
              expect(applied.title).toBe(applied.title.replace(/\s+/g, " ").trim());
            }
            expect(draft.title).toBe(text);
          }),
          { numRuns: RUNS },
        );
      },
      PROPERTY_MS,
    );
  });

  describe("spans of one title", () => {
    // A later rule's whitespace could run across a span an earlier rule recorded and blanked
    // (the time rule took "at 30 min 9" around the duration "30 min").
    it.each([
      ["call at 30 min 9 Anna", "en"],
      ["Arzt am 14:00 Freitag", "de"],
    ])("never overlap: %s (%s)", (text, page) => {
      const spans = recognize_title_fields(text, page, REFERENCE);
      for (let i = 1; i < spans.length; i++) expect(spans[i]!.start).toBeGreaterThanOrEqual(spans[i - 1]!.end);
    });
  });
}
