import { createContext, type ComponentChildren } from "preact";
import { useCallback, useContext, useEffect, useMemo, useRef, useState } from "preact/hooks";
import english, { type Catalog } from "../../locales/en";
import { loadCatalog } from "./catalogs";
import {
  defaultCurrency,
  initialCurrency,
  replaceCurrencyParam,
  storeCurrency,
  type CurrencyCode,
} from "./currency";
import { chooseStartLocale, LOCALE_KEY, pageStorage, type LocaleCode } from "./locales";
import { translate, type Translate } from "./translate";

export interface LocaleContextValue {
  locale: LocaleCode;
  setLocale: (code: LocaleCode) => void;
  t: Translate;
  currency: CurrencyCode;
}

const LocaleContext = createContext<LocaleContextValue | null>(null);

export function useLocale(): LocaleContextValue {
  const value = useContext(LocaleContext);
  if (!value) throw new Error("LocaleProvider is required");
  return value;
}

function storeLocale(code: LocaleCode): void {
  try {
    pageStorage()?.setItem(LOCALE_KEY, code);
  } catch {
    // The choice is simply not remembered.
  }
}

function startLocale(): LocaleCode {
  return chooseStartLocale({
    pathname: location.pathname,
    search: location.search,
    storage: pageStorage(),
    language: typeof navigator === "undefined" ? undefined : navigator.language,
  });
}

export function LocaleProvider({ children }: { children: ComponentChildren }) {
  const [locale, setCurrent] = useState<LocaleCode>(startLocale);
  const [catalogs, setCatalogs] = useState<Partial<Record<LocaleCode, Catalog>>>({ en: english });
  const [currency, setCurrency] = useState<CurrencyCode>(() =>
    initialCurrency(locale, location.search, pageStorage()),
  );
  const localeRef = useRef(locale);
  localeRef.current = locale;
  const catalogsRef = useRef(catalogs);
  catalogsRef.current = catalogs;

  // The start locale's catalog; a failed load leaves the page in English.
  useEffect(() => {
    if (catalogsRef.current[locale]) return;
    const code = locale;
    loadCatalog(code).then(
      (catalog) => setCatalogs((all) => ({ ...all, [code]: catalog })),
      () => {
        if (localeRef.current === code) setCurrent("en");
      },
    );
    // Only the first locale is loaded here; later ones go through setLocale.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const setLocale = useCallback((code: LocaleCode) => {
    const apply = () => {
      setCurrent(code);
      storeLocale(code);
    };
    if (catalogsRef.current[code]) {
      apply();
      return;
    }
    loadCatalog(code).then(
      (catalog) => {
        setCatalogs((all) => ({ ...all, [code]: catalog }));
        apply();
      },
      () => {
        // Keep the current locale.
      },
    );
  }, []);

  useEffect(() => {
    document.documentElement.lang = locale;
    document.head.querySelector('meta[name="robots"]')?.remove();
  }, [locale]);

  // After the first render a locale change resets the currency to the new locale's default.
  const firstLocale = useRef(true);
  useEffect(() => {
    if (firstLocale.current) {
      firstLocale.current = false;
      storeCurrency(pageStorage(), locale, currency);
      return;
    }
    const next = defaultCurrency(locale);
    setCurrency(next);
    storeCurrency(pageStorage(), locale, next);
    const replaced = replaceCurrencyParam(location.href, next);
    if (replaced) history.replaceState(history.state, "", replaced);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [locale]);

  const catalog = catalogs[locale];
  const t = useCallback<Translate>(
    (key, values) => translate(catalog, english, key, values),
    [catalog],
  );
  const value = useMemo(
    () => ({ locale, setLocale, t, currency }),
    [locale, setLocale, t, currency],
  );

  if (!catalog) return null;
  return <LocaleContext.Provider value={value}>{children}</LocaleContext.Provider>;
}
