// Chromium with the built page and the fake bridge, shared by the browser suites.
import { join } from "node:path";
import { chromium, type Browser, type Page } from "playwright-core";
import { afterAll, beforeAll } from "vitest";
import { servePage } from "./server";

const DIST = process.env.TOLVANE_PAGE_DIST ?? join(__dirname, "../../dist");
export const SHOTS = process.env.TOLVANE_SCREENSHOTS ?? join(__dirname, "../../test-results");
const FAKE = join(__dirname, "fake-bridge.js");

export const ACCOUNT = {
  id: "user-1", name: "Ada", locale: "en", timezone: "Europe/Berlin", expiresAt: 4e12, lists: [],
};

export interface Call {
  cmd: string;
  args: Record<string, unknown>;
}

let browser: Browser;
let server: Awaited<ReturnType<typeof servePage>>;

/** Starts the page server and Chromium around the calling test file. */
export function useBrowser() {
  // Playwright starts Chromium with a new, empty profile folder of its own each launch.
  beforeAll(async () => {
    server = await servePage(DIST);
    browser = await chromium.launch({
      executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
      args: [
        "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
      ],
    });
  });

  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });
}

export interface OpenOptions {
  /** Makes the page believe it runs on macOS. */
  mac?: boolean;
  viewport?: { width: number; height: number };
}

export async function open(
  setup: Record<string, unknown> | null,
  errors: string[] = [],
  { mac = false, viewport = { width: 480, height: 320 } }: OpenOptions = {},
): Promise<Page> {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  if (mac) {
    await page.addInitScript(() =>
      Object.defineProperty(Navigator.prototype, "platform", { get: () => "MacIntel" }),
    );
  }
  if (setup) {
    await page.addInitScript((s) => Object.assign(window, { __fakeSetup: s }), setup);
    await page.addInitScript({ path: FAKE });
  }
  await page.goto(`${server.origin}/desktop/index.html`);
  await page.waitForSelector(".desktop-capture");
  return page;
}

export const calls = (page: Page) =>
  page.evaluate(() => (window as unknown as { __fake: { calls: Call[] } }).__fake.calls);
export const named = async (page: Page, cmd: string) => (await calls(page)).filter((c) => c.cmd === cmd);
