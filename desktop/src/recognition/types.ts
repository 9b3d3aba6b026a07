// The recogniser's records: what a rule is, what it is given and what it yields.

export type RecognizedField = "day" | "time" | "duration";

export interface RecognizedSpan {
  field: RecognizedField;
  /** YYYY-MM-DD for a day, HH:MM for a time, minutes (5 to 480) for a duration. */
  value: string | number;
  /** UTF-16 offsets into the title, `end` exclusive. */
  start: number;
  end: number;
  /** The title's own text between `start` and `end`. */
  text: string;
}

export interface RecognitionContext {
  reference: Date;
  /** Weekday of the reference, 0 Sunday to 6 Saturday. */
  today: number;
  /** Monday-based weekday of the reference, 0 Monday to 6 Sunday. */
  dow0: number;
  /** The local calendar date k days after the reference, YYYY-MM-DD. */
  addDays(k: number): string;
}

/** Blank the matched span so nothing later reads it, and record nothing. */
export const BLOCK: unique symbol = Symbol("block");
export type Resolved = string | number | undefined | typeof BLOCK;

export interface RecognitionRule {
  stage: number;
  /** None for a masking rule, whose matches are blanked. */
  field: RecognizedField | null;
  /** Global; the table rules are also case-insensitive; all are Unicode-aware. */
  readonly pattern: RegExp;
  /** A cheaper pattern that finds something wherever `pattern` does; absent: none. */
  readonly prefilter?: RegExp;
  /** A start the pattern may not match at (tested apart from the pattern); absent: any. */
  startBlocked?(text: string, index: number): boolean;
  /** Given the match with what it holds read from the working text itself. */
  resolve(match: RegExpExecArray, context: RecognitionContext): Resolved;
  /** The patterns read the working text's one-byte image (image.ts), not the text. */
  onImage: boolean;
  /** For a pattern that reads the image: the same with its groups' offsets, for a match whose
   *  text the image changed, and whether the rule's words hold characters that it codes. */
  readonly withOffsets?: RegExp;
  holdsCoded?: boolean;
  ja: boolean;
}

export interface RecognitionRuleSet {
  rules: readonly RecognitionRule[];
  /** Tests applied at the match: `before` at the match's start, `after` at its end; like
   *  `durationGuard`, they read the working text's image. */
  guard: { before?: RegExp; after?: RegExp };
  durationGuard?: RegExp;
}
