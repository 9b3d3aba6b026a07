import { describe, expect, it } from "vitest";
import english from "../../locales/en";
import { loadCatalog } from "../../src/i18n/catalogs";
import { defaultCurrency, initialCurrency, replaceCurrencyParam } from "../../src/i18n/currency";
import {
  chooseStartLocale, LOCALE_CODES, localeFromLanguage, storedLocale, type KeyValueStore,
} from "../../src/i18n/locales";
import { placeholders, translate } from "../../src/i18n/translate";

function memory(initial: Record<string, string> = {}): KeyValueStore & { data: Record<string, string> } {
  const data = { ...initial };
  return {
    data,
    getItem: (k) => (k in data ? data[k]! : null),
    setItem: (k, v) => void (data[k] = v),
  };
}

const broken: KeyValueStore = {
  getItem: () => { throw new Error("denied"); },
  setItem: () => { throw new Error("denied"); },
};

describe("browser language", () => {
  it.each([
    ["pt-BR", "pt-BR"], ["pt-br", "pt-BR"], ["pt-PT", "pt"], ["pt", "pt"], ["nn-NO", "nb"],
    ["no", "nb"], ["en-GB", "en"], ["DE-at", "de"], ["zh-CN", null], ["", null], [undefined, null],
  ])("%s → %s", (language, expected) => {
    expect(localeFromLanguage(language)).toBe(expected);
  });
});

describe("start locale", () => {
  const env = (over: Partial<Parameters<typeof chooseStartLocale>[0]> = {}) => ({
    pathname: "/desktop/index.html", search: "", storage: memory(), language: "en-US", ...over,
  });

  it("follows the rules in order", () => {
    expect(chooseStartLocale(env({ pathname: "/fr/app", search: "?lang=de" }))).toBe("fr");
    expect(chooseStartLocale(env({ pathname: "/pricing/x", search: "?lang=de" }))).toBe("en");
    expect(chooseStartLocale(env({ pathname: "/pricingx", search: "?lang=de" }))).toBe("de");
    expect(chooseStartLocale(env({ search: "?lang=pt-br", language: "sv-SE" }))).toBe("sv");
    expect(chooseStartLocale(env({ storage: memory({ "tolvane.locale.v1": "ja" }), language: "sv" }))).toBe("ja");
    expect(chooseStartLocale(env({ storage: memory({ "tolvane.locale.v1": "xx" }), language: "sv" }))).toBe("sv");
    expect(chooseStartLocale(env({ storage: broken, language: "zh" }))).toBe("en");
  });

  it("moves a choice kept under the earlier key", () => {
    const storage = memory({ "pellum.locale.v1": "de" });
    expect(chooseStartLocale({ pathname: "/desktop/index.html", search: "", storage, language: "en" })).toBe("de");
    expect(storage.data["tolvane.locale.v1"]).toBe("de");
    // The current key wins over the earlier one.
    expect(storedLocale(memory({ "tolvane.locale.v1": "fi", "pellum.locale.v1": "de" }))).toBe("fi");
  });
});

describe("translate", () => {
  it("fills placeholders, repeats included, and leaves unknown ones", () => {
    expect(translate(undefined, english, "property.minutes", { count: 45 })).toBe("45 min");
    expect(translate(undefined, english, "org.createTag")).toBe("Create tag “{name}”");
    expect(translate(undefined, english, "property.change", { property: "Date", value: "Today" })).toBe(
      "Date: Today. Change Date",
    );
  });

  it("falls back to English for a missing or empty text", () => {
    expect(translate({ "common.back": "" }, english, "common.back")).toBe("Back");
    expect(translate({}, english, "common.close")).toBe("Close");
    expect(translate({ "common.close": "Schließen" }, english, "common.close")).toBe("Schließen");
  });
});

describe("catalogs", () => {
  const others = LOCALE_CODES.filter((c) => c !== "en");

  it.each(others)("%s holds every key, non-empty, with the English placeholders", async (code) => {
    const catalog = await loadCatalog(code);
    expect(Object.keys(catalog).sort()).toEqual(Object.keys(english).sort());
    for (const [key, text] of Object.entries(english)) {
      const own = catalog[key as keyof typeof english];
      expect(own, key).not.toBe("");
      expect(placeholders(own), `${code} ${key}`).toEqual(placeholders(text));
    }
  });

  it("refuses a code without a module", async () => {
    await expect(loadCatalog("xx")).rejects.toThrow("Missing catalog: xx");
    await expect(loadCatalog("en")).rejects.toThrow("Missing catalog: en");
  });
});

describe("display currency", () => {
  it("uses the locale default, the query, then a stored choice for the same locale", () => {
    expect(LOCALE_CODES.map(defaultCurrency)).toEqual([
      "usd", "eur", "eur", "pln", "eur", "eur", "eur", "brl", "eur", "jpy", "sek", "nok", "dkk", "eur",
    ]);
    const stored = memory({ "tolvane.currency.v2": JSON.stringify({ locale: "de", currency: "usd" }) });
    expect(initialCurrency("de", "?currency=pln", stored)).toBe("pln");
    expect(initialCurrency("de", "?currency=xyz", stored)).toBe("usd");
    expect(initialCurrency("fr", "", stored)).toBe("eur");
    expect(initialCurrency("de", "", memory({ "tolvane.currency.v2": "{broken" }))).toBe("eur");
    expect(initialCurrency("ja", "", broken)).toBe("jpy");
  });

  it("replaces the currency parameter in place only when present", () => {
    expect(replaceCurrencyParam("https://a.example/p?currency=usd&x=1", "eur")).toBe(
      "https://a.example/p?currency=eur&x=1",
    );
    expect(replaceCurrencyParam("https://a.example/p?x=1", "eur")).toBeNull();
  });
});
