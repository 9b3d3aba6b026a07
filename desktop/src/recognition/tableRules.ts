// The one builder that turns a word table into its rules, cached per table, own flag and exclusions.
import { dayRules } from "./dayRules";
import { durationRules } from "./durationRules";
import { prepareTable } from "./prepared";
import type { RecognitionTable } from "./tables/types";
import { timeRules } from "./timeRules";
import type { RecognitionRule } from "./types";

const cache = new Map<string, readonly RecognitionRule[]>();

/** The rules of `table` in the order they are made; `exclusion` holds lower-cased words. */
export function buildTableRules(
  table: RecognitionTable,
  own: boolean,
  exclusion: ReadonlySet<string> = new Set(),
): readonly RecognitionRule[] {
  const key = `${table.code}|${own}|${[...exclusion].sort().join("\u0000")}`;
  let rules = cache.get(key);
  if (!rules) {
    const p = prepareTable(table, { own, exclusion });
    rules = [...durationRules(p), ...timeRules(p), ...dayRules(p)];
    cache.set(key, rules);
  }
  return rules;
}
