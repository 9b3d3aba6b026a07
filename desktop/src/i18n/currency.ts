// The display currency the planner's price texts use; kept by the locale provider.
import type { KeyValueStore, LocaleCode } from "./locales";

const CURRENCY_CODES = ["usd", "eur", "pln", "brl", "jpy", "sek", "nok", "dkk"] as const;
export type CurrencyCode = (typeof CURRENCY_CODES)[number];
const CURRENCY_KEY = "tolvane.currency.v2";

function isCurrencyCode(value: unknown): value is CurrencyCode {
  return typeof value === "string" && (CURRENCY_CODES as readonly string[]).includes(value);
}

const LOCALE_CURRENCY: Partial<Record<LocaleCode, CurrencyCode>> = {
  pl: "pln", "pt-BR": "brl", ja: "jpy", sv: "sek", nb: "nok", da: "dkk",
  de: "eur", es: "eur", fr: "eur", it: "eur", pt: "eur", nl: "eur", fi: "eur",
};

export function defaultCurrency(locale: LocaleCode): CurrencyCode {
  return LOCALE_CURRENCY[locale] ?? "usd";
}

/** The currency at start: the query parameter, else the stored choice for this locale. */
export function initialCurrency(
  locale: LocaleCode,
  search: string,
  storage: KeyValueStore | null,
): CurrencyCode {
  const asked = new URLSearchParams(search).get("currency");
  if (isCurrencyCode(asked)) return asked;
  try {
    const raw = storage?.getItem(CURRENCY_KEY);
    if (raw) {
      const stored: unknown = JSON.parse(raw);
      if (typeof stored === "object" && stored !== null) {
        const { locale: l, currency } = stored as Record<string, unknown>;
        if (l === locale && isCurrencyCode(currency)) return currency;
      }
    }
  } catch {
    // Unreadable storage or a damaged record: the locale's default.
  }
  return defaultCurrency(locale);
}

export function storeCurrency(
  storage: KeyValueStore | null,
  locale: LocaleCode,
  currency: CurrencyCode,
): void {
  try {
    storage?.setItem(CURRENCY_KEY, JSON.stringify({ locale, currency }));
  } catch {
    // Not stored; the default comes back next time.
  }
}

/** The address with its "currency" parameter replaced, or null when it has none. */
export function replaceCurrencyParam(href: string, currency: CurrencyCode): string | null {
  const url = new URL(href);
  if (!url.searchParams.has("currency")) return null;
  url.searchParams.set("currency", currency);
  return url.toString();
}
