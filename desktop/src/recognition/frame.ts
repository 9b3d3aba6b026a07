// The frame around every table pattern and the guard a table puts around its days and times.
import type { RecognitionTable } from "./tables/types";
import type { RecognitionContext, RecognitionRule, RecognitionRuleSet, RecognizedField, Resolved } from "./types";
import { imageRegExp } from "./image";
import { activeWords, alternation, slot, WORD_END, WORD_START, type WordFilter } from "./words";

export interface GuardParts {
  /** Inline lookaheads for a pattern, or "". */
  after: string;
  /** The same conditions as sticky tests at a match's start and end, on the working text's image. */
  test: RecognitionRuleSet["guard"];
}

const NONE: GuardParts = { after: "", test: {} };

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
    after: followed.map((f) => `(?!${f})`).join(""),
    test: {
      before: preceded ? imageRegExp(`(?<=${preceded})`, "iuy") : undefined,
      after: followed.length ? imageRegExp(`(?:${followed.join("|")})`, "iuy") : undefined,
    },
  };
}

export const NO_GUARD = NONE;

let frameChar: RegExp | undefined;

/** The character before `index` of an image is a letter, number, "_", "#" or "@". */
function afterFrameChar(text: string, index: number): boolean {
  if (index === 0) return false;
  const low = text.charCodeAt(index - 1);
  const pair = index >= 2 && low >= 0xdc00 && low <= 0xdfff && (text.charCodeAt(index - 2) & 0xfc00) === 0xd800;
  frameChar ??= imageRegExp("[\\p{L}\\p{N}_#@]", "iu");
  return frameChar.test(text.slice(pair ? index - 2 : index - 1, index));
}

const isDigit = (code: number) => code >= 0x30 && code <= 0x39;

/** A match that begins with a digit right after a digit and ":" or "." would read the minutes of
 *  a clock time ("9:05pm") or the decimals of a number as a number of its own. */
function insideNumber(text: string, index: number): boolean {
  if (index < 2 || !isDigit(text.charCodeAt(index))) return false;
  const mark = text[index - 1];
  return (mark === ":" || mark === ".") && isDigit(text.charCodeAt(index - 2));
}

const outsideFrame = (text: string, index: number) => afterFrameChar(text, index) || insideNumber(text, index);

export interface Framed {
  /** Built on first use, then kept; it reads the working text's image. */
  readonly pattern: RegExp;
  /** The pattern with its groups' offsets (the d flag), for a match whose text the image
   *  changed: its groups are read from the text itself. Apart, as offsets for every match
   *  would be garbage for every keystroke's collection. Built on first use. */
  readonly withOffsets: RegExp;
  /** The body holds a character that the image codes: its matches are mostly such matches. */
  readonly holdsCoded: boolean;
  /** The body alone: where it finds nothing, neither does the pattern. Built on first use. */
  readonly prefilter: RegExp;
  /** The conditions on a match's start in the image, tested apart from the pattern: a
   *  lookbehind with a Unicode property class in each of some hundred patterns makes
   *  compiling them slow. */
  startBlocked(text: string, index: number): boolean;
}

/** Not after a letter, number, "_", "#" or "@", nor inside a number, nor after the guard's
 *  words; not before a letter, number or "_". */
export function framed(body: string, guard: GuardParts = NONE): Framed {
  const before = guard.test.before;
  const source = `(?:${body})${guard.after}${WORD_END}`;
  let pattern: RegExp | undefined;
  let withOffsets: RegExp | undefined;
  let prefilter: RegExp | undefined;
  return {
    get pattern() {
      pattern ??= imageRegExp(source, "giu");
      return pattern;
    },
    get withOffsets() {
      withOffsets ??= imageRegExp(source, "giud");
      return withOffsets;
    },
    holdsCoded: /[^\0-\xff]/.test(body),
    get prefilter() {
      prefilter ??= imageRegExp(body, "iu");
      return prefilter;
    },
    startBlocked: before
      ? (text, index) => outsideFrame(text, index) || ((before.lastIndex = index), before.test(text))
      : outsideFrame,
  };
}

/** A rule whose pattern is framed; the pattern is built when first read. */
export function framedRule(
  stage: number,
  field: RecognizedField | null,
  body: string,
  guard: GuardParts,
  resolve: (match: RegExpExecArray, context: RecognitionContext) => Resolved,
): RecognitionRule {
  const f = framed(body, guard);
  return {
    stage,
    field,
    get pattern() {
      return f.pattern;
    },
    get prefilter() {
      return f.prefilter;
    },
    get withOffsets() {
      return f.withOffsets;
    },
    holdsCoded: f.holdsCoded,
    startBlocked: f.startBlocked,
    resolve,
    onImage: true,
    ja: false,
  };
}
