// Running the recogniser once ahead of the first keystroke: the first titles of a page compile
// its patterns and the date parser's, which can take a few hundred milliseconds.
import { recognize_title_fields } from "./recognize";

const SAMPLE = "call tomorrow at 9:30 pm for 1h 30min on 3 march 2027";

export function warm_recognition(locale: string): void {
  const reference = new Date();
  // Twice: the engine compiles a pattern to machine code on its second run.
  for (let i = 0; i < 2; i++) recognize_title_fields(SAMPLE, locale, reference);
}
