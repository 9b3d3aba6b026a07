import { readdirSync } from "node:fs";
import { join } from "node:path";
import { isDeepStrictEqual } from "node:util";
import { chromium, type Browser, type Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { CASES, expected, outcome, REFERENCE } from "../shared/recognition-cases";
import { servePage } from "./server";

const DIST = process.env.TOLVANE_PAGE_DIST ?? join(__dirname, "../../dist");

let browser: Browser;
let server: Awaited<ReturnType<typeof servePage>>;
let page: Page;

beforeAll(async () => {
  server = await servePage(DIST);
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking"],
  });
  page = await browser.newPage();
  await page.goto(`${server.origin}/desktop/index.html`);
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

describe("the page's recogniser in Chromium", () => {
  it("reads every case of the table as Node does", async () => {
    const module = readdirSync(join(DIST, "assets")).find((n) => /^recognizer-.*\.js$/.test(n));
    expect(module).toBeDefined();
    await page.evaluate((data) => Object.assign(window, { __recognition: data }), {
      cases: CASES,
      reference: REFERENCE,
    });
    // A string, so that the test runner does not rewrite the dynamic import.
    const spans: Array<Array<{ field: string; value: string | number; text: string }>> = await page.evaluate(`
      import(${JSON.stringify(`/assets/${module}`)}).then((m) => {
        const { cases, reference } = window.__recognition;
        const at = new Date(reference[0], reference[1], reference[2], reference[3]);
        return cases.map((c) => m.recognize_title_fields(c.title, c.locale, at));
      })`);
    const mismatches = CASES.map((c, i) => ({ c, got: outcome(c, spans[i] ?? []), want: expected(c) })).filter(
      ({ got, want }) => !isDeepStrictEqual(got, want),
    );
    expect(mismatches).toEqual([]);
  });
});
