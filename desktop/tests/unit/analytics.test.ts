import { describe, expect, it } from "vitest";
import { filterProperties, filterQuery } from "../../src/analytics/filters";
import { analyticsConfig, MASK_TEXT_SELECTOR, shouldStart } from "../../src/analytics/settings";

const BASE = "tolvane://localhost/desktop/index.html";

describe("query filter", () => {
  it("drops secret parameters and keeps the rest", () => {
    expect(filterQuery("https://x.example/cb?code=1&state=2&access_token=3&page=4", BASE)).toBe(
      "https://x.example/cb?page=4",
    );
    expect(filterQuery("https://x.example/?Password=a&MY_SECRET=b&codes=c&CODE=d", BASE)).toBe(
      "https://x.example/?codes=c",
    );
  });

  it("reads relative addresses against the page and gives '' for unreadable ones", () => {
    expect(filterQuery("/flags?token=a&v=1", "https://app.example/x")).toBe("https://app.example/flags?v=1");
    expect(filterQuery("http://[::1", BASE)).toBe("");
  });
});

describe("property filter", () => {
  it("filters web addresses under address keys, at any depth", () => {
    const out = filterProperties(
      {
        $current_url: "https://a.example/?password=x&k=1",
        title: "https://a.example/?password=x",
        $referrer: "HTTPS://b.example/?state=s",
        nested: { href: "http://c.example/?token=t", hrefs: "http://c.example/?token=t" },
        list: [{ abs_path: "https://d.example/?secret=1" }],
        page_url: "/relative?code=1",
        count: 3,
      },
      BASE,
    );
    expect(out).toEqual({
      $current_url: "https://a.example/?k=1",
      title: "https://a.example/?password=x",
      $referrer: "https://b.example/",
      nested: { href: "http://c.example/", hrefs: "http://c.example/?token=t" },
      list: [{ abs_path: "https://d.example/" }],
      page_url: "/relative?code=1",
      count: 3,
    });
  });
});

describe("client settings", () => {
  it("starts only with both a key and an address", () => {
    expect(shouldStart({ key: "", host: "https://eu.i.example", uiHost: "" })).toBe(false);
    expect(shouldStart({ key: "phc_x", host: "", uiHost: "" })).toBe(false);
    expect(shouldStart({ key: "phc_x", host: "https://eu.i.example", uiHost: "" })).toBe(true);
  });

  it("masks the title's highlight layer along with the inputs", () => {
    const config = analyticsConfig({ key: "k", host: "https://h", uiHost: "" }, () => BASE);
    expect(config.session_recording?.maskAllInputs).toBe(true);
    expect(MASK_TEXT_SELECTOR.split(",").map((s) => s.trim())).toEqual([
      ".assistant-conversation", ".assistant-caption", ".composer-title-highlights",
    ]);
    const request = config.session_recording?.maskCapturedNetworkRequestFn?.({
      name: "https://h/e/?token=1&v=2", entryType: "resource", startTime: 0, duration: 0,
    } as never);
    expect(request?.name).toBe("https://h/e/?v=2");
  });
});
