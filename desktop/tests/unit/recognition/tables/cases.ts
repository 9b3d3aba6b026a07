// Runs a word table's cases with the table as the page's own table and as one of the others.
import { beforeAll, describe, expect, it } from "vitest";
import { recognize_title_fields, type RecognizedSpan } from "../../../../src/recognition";

/** Wednesday 16 December 2026, 12:00 local time. */
export const REFERENCE = new Date(2026, 11, 16, 12, 0, 0);

/** What a title yields: per field, the value and the span's text ("2026-12-21 lundi"). */
export type Reading = Partial<Record<"day" | "time" | "duration", string>>;

/** A title, what it yields on the table's own page, and what on the other page. */
export type TableCase = [title: string, own: Reading, other: Reading];

/** A table's cases, read on its own page and on another one. */
export interface TableCases {
  own: string;
  other: string;
  cases: readonly TableCase[];
}

/** The spans of a title as a reading; a span that misquotes the title or repeats a field fails. */
export function readingOf(title: string, spans: readonly RecognizedSpan[]): Reading {
  const out: Reading = {};
  for (const span of spans) {
    expect(title.slice(span.start, span.end)).toBe(span.text);
    expect(out[span.field], `${span.field} twice`).toBeUndefined();
    out[span.field] = `${span.value} ${span.text}`;
  }
  return out;
}

export const reading = (title: string, locale: string): Reading =>
  readingOf(title, recognize_title_fields(title, locale, REFERENCE));

/** Room for the first use of a rule set, which compiles every pattern, on a busy machine. */
const WARM_UP_MS = 60_000;

export function tableCases({ own, other, cases }: TableCases): void {
  describe(`the ${own} table`, () => {
    beforeAll(() => {
      for (const [title] of cases) {
        recognize_title_fields(title, own, REFERENCE);
        recognize_title_fields(title, other, REFERENCE);
      }
    }, WARM_UP_MS);
    describe("on its own page", () => {
      it.each(cases.map(([title, yields]) => [title, yields] as const))("%s", (title, yields) => {
        expect(reading(title, own)).toEqual(yields);
      });
    });
    describe(`on the ${other} page`, () => {
      it.each(cases.map(([title, , yields]) => [title, yields] as const))("%s", (title, yields) => {
        expect(reading(title, other)).toEqual(yields);
      });
    });
  });
}
