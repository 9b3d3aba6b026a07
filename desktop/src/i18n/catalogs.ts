// English is part of the page script; every other catalog is its own module, loaded on
// first use.
import type { Catalog } from "../../locales/en";
import type { LocaleCode } from "./locales";

type Loader = () => Promise<{ default: Catalog }>;

const loaders: Partial<Record<LocaleCode, Loader>> = {
  de: () => import("../../locales/de"),
  es: () => import("../../locales/es"),
  pl: () => import("../../locales/pl"),
  fr: () => import("../../locales/fr"),
  it: () => import("../../locales/it"),
  pt: () => import("../../locales/pt"),
  "pt-BR": () => import("../../locales/pt-BR"),
  nl: () => import("../../locales/nl"),
  ja: () => import("../../locales/ja"),
  sv: () => import("../../locales/sv"),
  nb: () => import("../../locales/nb"),
  da: () => import("../../locales/da"),
  fi: () => import("../../locales/fi"),
};

export async function loadCatalog(code: string): Promise<Catalog> {
  const load = Object.hasOwn(loaders, code) ? loaders[code as LocaleCode] : undefined;
  if (!load) throw new Error(`Missing catalog: ${code}`);
  return (await load()).default;
}
