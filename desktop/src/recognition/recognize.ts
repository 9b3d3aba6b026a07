// Reading day, time and duration out of a task title.
import { inRecordRange, localDateText, makeContext } from "./calendar";
import { hasDateParser, parseDates } from "./dateParser";
import { imageOf, imageRegExp } from "./image";
import { normalize_recognition_locale } from "./locale";
import { recognition_rules } from "./ruleSet";
import { TABLES } from "./tables";
import { BLOCK, type RecognitionRule, type RecognitionRuleSet, type RecognizedField, type RecognizedSpan } from "./types";
import { alternation, WORD_END, WORD_START } from "./words";

const MAX_TITLE_UNITS = 500;

const TIME_ZONE = /\b(?:UTC|GMT|CET|CEST|EET|EEST|BST|PST|EST|JST)\b/;
const JAPANESE_REFUSAL = /毎|隔週/;
const JAPANESE = /[\u3040-\u30ff\u3400-\u9fff]/;
const NUMERIC_DATE = /\d{1,2}[/.]\d{1,2}(?:[/.]\d{2,4})?/g;

// Case-sensitive, so they read the working text itself.
const MASK_WITH_AT = /https?:\/\/\S+|[#@][\p{L}\p{N}_-]+|\S+@\S+/gu;
const MASK = /https?:\/\/\S+|#[\p{L}\p{N}_-]+/gu;

let everyPattern: RegExp | undefined;

function repeats(image: string): boolean {
  everyPattern ??= imageRegExp(`${WORD_START}${alternation(TABLES.flatMap((t) => t.every ?? []))}${WORD_END}`, "iu");
  return everyPattern.test(image);
}

const refused = (title: string, image: string) =>
  TIME_ZONE.test(title) || JAPANESE_REFUSAL.test(title) || repeats(image);

const SPACES = " ".repeat(MAX_TITLE_UNITS);

/** The working copy keeps the title's offsets: blanked stretches become spaces, unit for unit.
 *  It is read as text and as its image (image.ts). Each is made anew only when read after a
 *  blank, not on every blank: each new string is garbage a keystroke's collection pays for. */
class Working {
  private readonly title: string;
  private readonly titleImage: string;
  private current: string;
  private currentImage: string;
  private stale = false;
  private staleImage = false;
  private readonly blanked: Uint8Array;
  constructor(title: string, image: string) {
    this.title = title;
    this.titleImage = image;
    this.current = title;
    this.currentImage = image;
    this.blanked = new Uint8Array(title.length);
  }
  private compose(from: string): string {
    const parts: string[] = [];
    const b = this.blanked;
    for (let at = 0; at < b.length; ) {
      let to = at + 1;
      while (to < b.length && b[to] === b[at]) to++;
      parts.push(b[at] ? SPACES.slice(0, to - at) : from.slice(at, to));
      at = to;
    }
    return parts.join("");
  }
  get text(): string {
    if (this.stale) {
      this.current = this.compose(this.title);
      this.stale = false;
    }
    return this.current;
  }
  get image(): string {
    if (this.staleImage) {
      this.currentImage = this.compose(this.titleImage);
      this.staleImage = false;
    }
    return this.currentImage;
  }
  read(onImage: boolean): string {
    return onImage ? this.image : this.text;
  }
  blank(start: number, end: number): void {
    if (end <= start) return;
    this.blanked.fill(1, start, end);
    this.stale = true;
    this.staleImage = true;
  }
  blankAll(pattern: RegExp, onImage: boolean, startBlocked?: (text: string, index: number) => boolean): void {
    const text = this.read(onImage);
    pattern.lastIndex = 0;
    for (let m = pattern.exec(text); m; m = pattern.exec(text)) {
      if (startBlocked?.(text, m.index)) {
        pattern.lastIndex = m.index + 1;
        continue;
      }
      if (m[0].length === 0) pattern.lastIndex++;
      this.blank(m.index, m.index + m[0].length);
    }
  }
  /** A match that runs across a blanked stretch would take words that are not its own. */
  crossesBlank(start: number, end: number): boolean {
    for (let i = start; i < end; i++) if (this.blanked[i]) return true;
    return false;
  }
}

/** An image pattern's match as the resolvers read it: its text and groups from the title. A
 *  match that is resolved crosses no blank, so the title holds what the working text holds;
 *  mostly it holds the image's very text, and with it every group's. Otherwise the pattern
 *  with offsets meets the same match again where it began. */
function titleMatch(m: RegExpExecArray, image: string, title: string, rule: RecognitionRule): RegExpExecArray {
  if (title.startsWith(m[0], m.index) || !rule.withOffsets) return m;
  const withOffsets = rule.withOffsets;
  withOffsets.lastIndex = m.index;
  const again = withOffsets.exec(image);
  const out = [title.slice(m.index, m.index + m[0].length)] as unknown as RegExpExecArray;
  out.index = m.index;
  out.input = title;
  const spans = again?.indices?.groups;
  if (spans) {
    const groups: Record<string, string | undefined> = {};
    for (const name in spans) {
      const span = spans[name];
      groups[name] = span && title.slice(span[0], span[1]);
    }
    out.groups = groups as Record<string, string>;
  }
  return out;
}

function guarded(set: RecognitionRuleSet, field: RecognizedField, text: string, start: number, end: number) {
  const at = (test: RegExp | undefined, index: number) => {
    if (!test) return false;
    test.lastIndex = index;
    return test.test(text);
  };
  if (field === "duration") return at(set.durationGuard, start);
  return at(set.guard.before, start) || at(set.guard.after, end);
}

export function recognize_title_fields(title: string, locale: string, reference: Date = new Date()): RecognizedSpan[] {
  if (title.trim() === "" || title.length > MAX_TITLE_UNITS) return [];
  const image = imageOf(title);
  if (refused(title, image)) return [];
  const code = normalize_recognition_locale(locale);
  const set = recognition_rules(code);
  const context = makeContext(reference);
  const working = new Working(title, image);
  working.blankAll(title.includes("@") ? MASK_WITH_AT : MASK, false);
  const japanese = JAPANESE.test(title);
  const spans: RecognizedSpan[] = [];
  const record = (field: RecognizedField, value: string | number, start: number, end: number) =>
    spans.push({ field, value, start, end, text: title.slice(start, end) });

  // Indexed loops, not for-of, in this per-keystroke path: V8 compiles for-of's iterator close
  // as a try/finally round every call it inlines, and that bigger graph, built on another thread
  // while the user types, stalls the calls on the page's thread twice as often.
  const rules = set.rules;
  for (let r = 0; r < rules.length; r++) {
    const rule = rules[r]!;
    if (rule.ja && !japanese) continue;
    if (rule.field === null) {
      if (!rule.prefilter || rule.prefilter.test(working.read(rule.onImage))) {
        working.blankAll(rule.pattern, rule.onImage, rule.startBlocked);
      }
      continue;
    }
    const snapshot = working.read(rule.onImage);
    if (rule.prefilter && !rule.prefilter.test(snapshot)) continue;
    const recorded: number[] = []; // start, end, start, end…
    rule.pattern.lastIndex = 0;
    for (let m = rule.pattern.exec(snapshot); m; m = rule.pattern.exec(snapshot)) {
      const start = m.index;
      const end = start + m[0].length;
      if (rule.startBlocked?.(snapshot, start) || working.crossesBlank(start, end)) {
        rule.pattern.lastIndex = start + 1;
        continue;
      }
      if (end === start) rule.pattern.lastIndex++;
      const value = rule.resolve(rule.onImage ? titleMatch(m, snapshot, title, rule) : m, context);
      if (value === undefined || (rule.field === "day" && typeof value === "string" && !inRecordRange(value))) continue;
      if (value === BLOCK) {
        working.blank(start, end);
        continue;
      }
      if (guarded(set, rule.field, working.image, start, end)) continue;
      record(rule.field, value, start, end);
      recorded.push(start, end);
    }
    for (let k = 0; k < recorded.length; k += 2) working.blank(recorded[k]!, recorded[k + 1]!);
  }

  if (hasDateParser(code)) {
    working.blankAll(NUMERIC_DATE, false);
    const dates = parseDates(code, working.text, reference);
    for (let k = 0; k < dates.length; k++) {
      const r = dates[k]!;
      if (r.end !== undefined || r.start.isCertain("hour") || !r.start.isCertain("day")) continue;
      if (working.crossesBlank(r.index, r.index + r.text.length)) continue;
      const day = localDateText(r.start.date());
      if (inRecordRange(day)) record("day", day, r.index, r.index + r.text.length);
    }
  }

  const counts = new Map<RecognizedField, number>();
  for (let k = 0; k < spans.length; k++) {
    const field = spans[k]!.field;
    counts.set(field, (counts.get(field) ?? 0) + 1);
  }
  return spans.filter((s) => counts.get(s.field) === 1).sort((a, b) => a.start - b.start);
}
