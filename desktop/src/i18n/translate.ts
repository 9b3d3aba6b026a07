import type { Catalog, TextKey } from "../../locales/en";

export type TranslateValues = Record<string, string | number>;
export type Translate = (key: TextKey, values?: TranslateValues) => string;

const PLACEHOLDER = /\{([A-Za-z0-9_]+)\}/g;

/** The catalog's text (English when missing or empty) with its placeholders filled in. */
export function translate(
  catalog: Partial<Catalog> | undefined,
  english: Catalog,
  key: TextKey,
  values: TranslateValues = {},
): string {
  const own = catalog?.[key];
  const text = own ? own : english[key];
  return text.replace(PLACEHOLDER, (whole, name: string) =>
    Object.hasOwn(values, name) ? String(values[name]) : whole,
  );
}

/** The placeholder names of a text, sorted, each once. */
export function placeholders(text: string): string[] {
  return [...new Set([...text.matchAll(PLACEHOLDER)].map((m) => m[1] ?? ""))].sort();
}
