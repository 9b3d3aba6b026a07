// The word table of one language. Entries are regular-expression fragments (plain words, "?" for an
// optional letter, a class, a group, "\\.?" for an optional period). A leading "*" makes an entry own-only: read
// only on the table's own page. In `weekdays` a "~" after the "*" makes a context-bound weekday.
// A slot a table lacks counts as empty (lists) or false (flags). Stored order matters: it breaks
// ties between entries of equal length and decides which table's offset a shared relative word takes.

/** Recognition codes that have a word table, in table order. */
export const TABLE_CODES = ["en", "de", "es", "pl", "fr", "it", "pt", "nl", "sv", "da", "nb", "fi"] as const;
export type TableCode = (typeof TABLE_CODES)[number];

export type WordList = readonly string[];

/** Seven lists, Sunday first. */
export type WeekdayWords = readonly [WordList, WordList, WordList, WordList, WordList, WordList, WordList];

/** Twelve lists, January first (Finnish month stems are written out as their three words). */
export type MonthWords = readonly [
  WordList, WordList, WordList, WordList, WordList, WordList,
  WordList, WordList, WordList, WordList, WordList, WordList,
];

/** A number word and its value (1 to 7). */
export type NumberWord = readonly [word: string, value: number];

export interface RelativeWords {
  today?: WordList;
  tomorrow?: WordList;
  yesterday?: WordList;
  afterTomorrow?: WordList;
  beforeYesterday?: WordList;
}

export interface PlusEntry {
  words: WordList;
  days: number;
}

export interface GuardWords {
  before?: WordList;
  after?: WordList;
}

export interface ClockWords {
  at?: WordList;
  hourMark?: WordList;
  hourWord?: WordList;
  hMark?: boolean;
  dot?: boolean;
  ampm?: boolean;
  guardAt?: boolean;
  am?: WordList;
  pm?: WordList;
  night?: WordList;
  noon?: WordList;
  midnight?: WordList;
}

export interface DurationWords {
  prefix?: WordList;
  and?: WordList;
  minutes?: WordList;
  hours?: WordList;
  suffix?: WordList;
  hmCombo?: boolean;
  half?: WordList;
  oneHour?: WordList;
}

export interface RecognitionTable {
  code: TableCode;
  numbers?: readonly NumberWord[];
  relative?: RelativeWords;
  weekdays?: WeekdayWords;
  weekdayOn?: WordList;
  weekdayNotAfter?: WordList;
  weekdayContext?: WordList;
  next?: WordList;
  this?: WordList;
  coming?: WordList;
  nextAfter?: WordList;
  nextWeek?: WordList;
  plus?: readonly PlusEntry[];
  /** Templates with "{n}" (the count) and "{u}" (the unit); without "{n}" the count is one. */
  inN?: WordList;
  dayUnits?: WordList;
  weekUnits?: WordList;
  months?: MonthWords;
  datePrefix?: WordList;
  dateOf?: WordList;
  /** One pattern text: an alternation of ordinal suffixes after a day number. */
  ordinal?: string;
  monthFirst?: boolean;
  dateWeekday?: boolean;
  reject?: WordList;
  guard?: GuardWords;
  hyphenCompounds?: boolean;
  clock?: ClockWords;
  duration?: DurationWords;
  every?: WordList;
}
