// The frame around every table pattern and the guard a table puts around its days and times.
import type { RecognitionTable } from "./tables/types";
import type { RecognitionRuleSet } from "./types";
import { activeWords, alternation, slot, WORD_END, WORD_START, type WordFilter } from "./words";

export interface GuardParts {
  /** Inline lookbehind for a pattern, or "". */
  before: string;
  /** Inline lookaheads for a pattern, or "". */
  after: string;
  /** The same conditions as sticky tests at a match's start and end. */
  test: RecognitionRuleSet["guard"];
}

const NONE: GuardParts = { before: "", after: "", test: {} };

export function tableGuard(table: RecognitionTable, filter: WordFilter): GuardParts {
  const before = slot(table.guard?.before, filter);
  const after = slot(table.guard?.after, filter);
  if (!before && !after && !table.hyphenCompounds) return NONE;
  // The word between the guard word and the day ("before on monday") counts own-only words too.
  const withOwnOnly = { own: true, exclusion: filter.own ? filter.exclusion : new Set<string>() };
  const between = alternation([
    ...activeWords(table.weekdayOn, withOwnOnly),
    ...activeWords(table.datePrefix, withOwnOnly),
  ]);
  const preceded = before
    ? `${WORD_START}${before}\\s+${between ? `(?:${between}\\s+)?` : ""}`
    : null;
  const followed = [
    ...(table.hyphenCompounds ? ["-\\p{L}"] : []),
    ...(after ? [`\\s+${after}${WORD_END}`] : []),
  ];
  return {
    before: preceded ? `(?<!${preceded})` : "",
    after: followed.map((f) => `(?!${f})`).join(""),
    test: {
      before: preceded ? new RegExp(`(?<=${preceded})`, "iuy") : undefined,
      after: followed.length ? new RegExp(`(?:${followed.join("|")})`, "iuy") : undefined,
    },
  };
}

export const NO_GUARD = NONE;

/** Not after a letter, number, "_", "#" or "@"; not before a letter, number or "_". */
export function framed(body: string, guard: GuardParts = NONE): RegExp {
  return new RegExp(`(?<![\\p{L}\\p{N}_#@])${guard.before}(?:${body})${guard.after}${WORD_END}`, "giu");
}
