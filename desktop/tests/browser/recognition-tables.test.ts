// The word tables' cases in Chromium, against the built page's recogniser, on each table's own page and another.
import { readdirSync } from "node:fs";
import { join } from "node:path";
import { isDeepStrictEqual } from "node:util";
import { describe, expect, it } from "vitest";
import { TABLE_CASES } from "../unit/recognition/tables/all";
import { readingOf, REFERENCE, type Reading } from "../unit/recognition/tables/cases";
import { open, useBrowser } from "./harness";

const DIST = process.env.TOLVANE_PAGE_DIST ?? join(__dirname, "../../dist");

useBrowser();

interface Asked {
  title: string;
  locale: string;
  want: Reading;
}

const ASKED: Asked[] = TABLE_CASES.flatMap(({ own, other, cases }) =>
  cases.flatMap(([title, onOwn, onOther]) => [
    { title, locale: own, want: onOwn },
    { title, locale: other, want: onOther },
  ]),
);

describe("the word tables in Chromium", () => {
  it("read every case as the table says", async () => {
    const module = readdirSync(join(DIST, "assets")).find((n) => /^recognizer-.*\.js$/.test(n));
    expect(module).toBeDefined();
    const page = await open({ account: null });
    await page.evaluate((data) => Object.assign(window, { __asked: data }), {
      asked: ASKED.map(({ title, locale }) => [title, locale]),
      reference: REFERENCE.getTime(),
    });
    // A string, so that the test runner does not rewrite the dynamic import.
    const spans: Parameters<typeof readingOf>[1][] = await page.evaluate(`
      import(${JSON.stringify(`/assets/${module}`)}).then((m) => {
        const { asked, reference } = window.__asked;
        return asked.map(([title, locale]) => m.recognize_title_fields(title, locale, new Date(reference)));
      })`);
    const wrong = ASKED.map((a, i) => ({ ...a, got: readingOf(a.title, spans[i] ?? []) })).filter(
      ({ got, want }) => !isDeepStrictEqual(got, want),
    );
    expect(wrong).toEqual([]);
  });
});
