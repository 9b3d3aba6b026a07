// Compiling everything a title can need ahead of the first keystroke: the rule set, every
// pattern and every test of a match's words (most are built only when a title first needs
// them) and the date parser. The engine compiles a pattern apart for each way it is run
// (`exec` or `test`) and each kind of string (Latin-1 or not), and V8 to machine code only on
// its second run: each runs twice, only the way recognition runs it and only on the kind of
// string it meets, as other code would only take memory. The patterns of the word tables
// read one-byte images (image.ts), the Japanese ones Japanese titles, which are two-byte
// strings. The work is cut into slices, one per task, so an opening that comes in between
// waits for one slice at most. In the page it starts only once the launch is over, as the
// planner page shares this page's process.
import { hasDateParser, parseDates, type DateParserCode } from "./dateParser";
import { imageOf, warmImage } from "./image";
import { normalize_recognition_locale } from "./locale";
import { recognize_title_fields } from "./recognize";
import { recognition_rules } from "./ruleSet";
import type { RecognitionRuleSet } from "./types";
import { wholeMatchers } from "./words";
import { pageSchedule, type Schedule } from "../pageSchedule";

const LATIN_1 = "call tomorrow at 9:30 pm for 1h 30min on 3 march 2027 or 3.3.2027";
// Whole titles that are two-byte strings: with a word of a table that the image codes, with
// the image's stand-ins (a letter, a number, a space and a sign of no table), and Japanese.
const TWO_BYTE = [`dziś ${LATIN_1}`, `${LATIN_1} Ω ٣\u3000€`, "明日15時に30分"];
const SAMPLES = [LATIN_1, TWO_BYTE[0]!];
// The date parser reads what the rules left of a title, and runs most of its patterns only on
// what its own patterns matched there: it is run on dates in its own words, as a title cut
// short while typing leaves them to it. On Latin-1 only: the two-byte code of those patterns
// held 2 MiB more, for the few titles with a character beyond Latin-1 and a date the rules
// leave, whose patterns are small.
const DATE_SAMPLES: Record<DateParserCode, string> = {
  en: "tomorrow at 6 pm to 7 pm, at 5 pm on 3rd march, 4 april 2027, in half an hour, a few days, several days",
  de: "morgen um 14 Uhr bis 15 Uhr am 3. März 2027, nächsten Montag, letzten Dienstag, diesen Freitag",
  es: "mañana a las 5 de la tarde a las 6, el 3 de marzo de 2027",
};
const RULES_PER_SLICE = 2;
const MATCHERS_PER_SLICE = 40;

function run(pattern: RegExp | undefined, text: string, way: "exec" | "test"): void {
  if (!pattern) return;
  pattern.lastIndex = 0;
  if (way === "exec") pattern.exec(text);
  else pattern.test(text);
  pattern.lastIndex = 0;
}

/** The slices after the rule set's build, which is the first. */
function patternSlices(set: RecognitionRuleSet, locale: string): Array<() => void> {
  const out: Array<() => void> = [];
  const image = imageOf(LATIN_1);
  for (let from = 0; from < set.rules.length; from += RULES_PER_SLICE) {
    const rules = set.rules.slice(from, from + RULES_PER_SLICE);
    out.push(() => {
      for (let i = 0; i < 2; i++) {
        for (const rule of rules) {
          // The Japanese patterns read the working text, which blanks can leave Latin-1.
          for (const text of rule.onImage ? [image] : SAMPLES) {
            run(rule.prefilter, text, "test");
            run(rule.pattern, text, "exec");
            // A rule with coded words meets their matches again with offsets.
            if (rule.holdsCoded) run(rule.withOffsets, text, "exec");
            // At 0 nothing comes before, so the start's guard, where the rule has one, is tested.
            rule.startBlocked?.(text, 0);
          }
        }
      }
    });
  }
  out.push(warmImage);
  out.push(() => {
    for (let i = 0; i < 2; i++) {
      for (const guard of [set.guard.before, set.guard.after, set.durationGuard]) run(guard, image, "test");
    }
  });
  // The tests that read a match's words (which month, hours or minutes): each is built on its
  // first call.
  for (let from = 0; from < wholeMatchers.length; from += MATCHERS_PER_SLICE) {
    const tests = wholeMatchers.slice(from, from + MATCHERS_PER_SLICE);
    out.push(() => {
      for (let i = 0; i < 2; i++) for (const test of tests) test(LATIN_1);
    });
  }
  for (const text of [LATIN_1, ...TWO_BYTE]) {
    out.push(() => {
      for (let i = 0; i < 2; i++) recognize_title_fields(text, locale);
    });
  }
  const code = normalize_recognition_locale(locale);
  if (hasDateParser(code)) {
    out.push(() => {
      for (let i = 0; i < 2; i++) parseDates(code, DATE_SAMPLES[code], new Date());
    });
  }
  return out;
}

/** Starts the warm-up; the returned function stops what is left of it. */
export function warmRecognition(locale: string, schedule: Schedule = pageSchedule()): () => void {
  const todo: Array<() => void> = [
    () => todo.push(...patternSlices(recognition_rules(normalize_recognition_locale(locale)), locale)),
  ];
  let stopped = false;
  const next = () => {
    if (stopped) return;
    todo.shift()?.();
    if (todo.length) schedule(next);
  };
  schedule(next);
  return () => {
    stopped = true;
  };
}
