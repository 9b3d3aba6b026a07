// Turning a slot's entries into one alternation, and the pieces every pattern is framed with.
import { imageOf, imageRegExp } from "./image";
import type { WordList } from "./tables/types";

/** Not preceded by a letter, number or "_". */
export const WORD_START = "(?<![\\p{L}\\p{N}_])";
/** Not followed by a letter, number or "_". */
export const WORD_END = "(?![\\p{L}\\p{N}_])";

export interface WordFilter {
  own: boolean;
  /** Lower-cased words withdrawn from tables other than the own one. */
  exclusion: ReadonlySet<string>;
}

export interface Entry {
  word: string;
  ownOnly: boolean;
  bound: boolean;
}

export function parseEntry(raw: string): Entry {
  let word = raw;
  const ownOnly = word.startsWith("*");
  if (ownOnly) word = word.slice(1);
  const bound = word.startsWith("~");
  if (bound) word = word.slice(1);
  return { word, ownOnly, bound };
}

/** The entries of a slot that a table contributes on this page, in stored order. */
export function activeEntries(list: WordList | undefined, filter: WordFilter): Entry[] {
  return (list ?? [])
    .map(parseEntry)
    .filter((e) => filter.own || (!e.ownOnly && !filter.exclusion.has(e.word.toLowerCase())));
}

/** The words of a slot that a table contributes, marks stripped, in stored order. */
export function activeWords(list: WordList | undefined, filter: WordFilter): string[] {
  return activeEntries(list, filter).map((e) => e.word);
}

/** Longest first; equal lengths keep their order (the sort is stable). */
export function byLength(words: readonly string[]): string[] {
  return [...words].sort((a, b) => b.length - a.length);
}

function fragment(word: string): string {
  return word.replace(/ /g, "\\s+").replace(/'/g, "['’]");
}

/** The prepared alternation as one non-capturing group, or null when there are no words. */
export function alternation(words: readonly string[]): string | null {
  const unique = [...new Set(words)];
  if (unique.length === 0) return null;
  return `(?:${byLength(unique).map(fragment).join("|")})`;
}

export function slot(list: WordList | undefined, filter: WordFilter): string | null {
  return alternation(activeWords(list, filter));
}

export type WholeMatcher = (text: string) => boolean;

const matchers: WholeMatcher[] = [];
/** Every test `wholeMatcher` has made, for the warm-up to build and run ahead of need. */
export const wholeMatchers: readonly WholeMatcher[] = matchers;

/** A test that a text is one of the words, whole and case-insensitive. */
export function wholeMatcher(words: readonly string[]): WholeMatcher {
  const alt = alternation(words);
  if (!alt) return () => false;
  // Built when first asked, by the warm-up in the page.
  let re: RegExp | undefined;
  const test: WholeMatcher = (text) => (re ??= imageRegExp(`^${alt}$`, "iu")).test(imageOf(text));
  matchers.push(test);
  return test;
}
