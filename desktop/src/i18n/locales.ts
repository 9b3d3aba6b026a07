// The page's locales and how one is chosen when the page starts.

export const LOCALE_CODES = [
  "en", "de", "es", "pl", "fr", "it", "pt", "pt-BR", "nl", "ja", "sv", "nb", "da", "fi",
] as const;

export type LocaleCode = (typeof LOCALE_CODES)[number];

export const LOCALE_KEY = "tolvane.locale.v1";
const LEGACY_LOCALE_KEY = "pellum.locale.v1";

export function isLocaleCode(value: unknown): value is LocaleCode {
  return typeof value === "string" && (LOCALE_CODES as readonly string[]).includes(value);
}

/** Local storage as the page uses it; any call may throw (storage switched off, quota). */
export interface KeyValueStore {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

/** Maps a browser language ("pt-BR", "nn-NO") to a locale code, or null. */
export function localeFromLanguage(language: string | undefined): LocaleCode | null {
  if (!language) return null;
  const [first = "", second = ""] = language.split("-");
  const base = first.toLowerCase();
  if (base === "pt") return second.toUpperCase() === "BR" ? "pt-BR" : "pt";
  if (base === "no" || base === "nn") return "nb";
  return isLocaleCode(base) ? base : null;
}

/** The stored choice, moving a value kept under the earlier key to the current one. */
export function storedLocale(storage: KeyValueStore | null): LocaleCode | null {
  if (!storage) return null;
  let value: string | null;
  try {
    value = storage.getItem(LOCALE_KEY);
    if (value === null) {
      value = storage.getItem(LEGACY_LOCALE_KEY);
      if (value !== null) {
        try {
          storage.setItem(LOCALE_KEY, value);
        } catch {
          // The old key still answers next time.
        }
      }
    }
  } catch {
    return null;
  }
  return isLocaleCode(value) ? value : null;
}

export interface StartEnvironment {
  pathname: string;
  search: string;
  storage: KeyValueStore | null;
  language: string | undefined;
}

const PUBLIC_ENGLISH_PAGES = /^\/(download|pricing|blog)(\/.*)?$/;

export function chooseStartLocale(env: StartEnvironment): LocaleCode {
  const first = env.pathname.split("/")[1];
  if (isLocaleCode(first)) return first;
  if (PUBLIC_ENGLISH_PAGES.test(env.pathname)) return "en";
  const lang = new URLSearchParams(env.search).get("lang");
  if (isLocaleCode(lang)) return lang;
  return storedLocale(env.storage) ?? localeFromLanguage(env.language) ?? "en";
}

/** window.localStorage, or null where even reaching it throws. */
export function pageStorage(): KeyValueStore | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    return null;
  }
}
