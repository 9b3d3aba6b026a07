// The draft the page shows and submits: recognised values in, their words out of the title.
import type { Draft } from "../task/draft";
import type { RecognizedSpan } from "./types";

export function apply_recognition(draft: Draft, spans: readonly RecognizedSpan[], today: string): Draft {
  const next: Draft = { ...draft };
  if (spans.length === 0) return next;
  for (const span of spans) {
    if (span.field === "day") next.day = String(span.value);
    else if (span.field === "time") {
      next.time = String(span.value);
      if (!next.day) next.day = today;
    } else next.duration = Number(span.value);
  }
  let title = draft.title;
  for (const span of [...spans].sort((a, b) => b.start - a.start)) {
    title = title.slice(0, span.start) + title.slice(span.end);
  }
  title = title.replace(/\s+/g, " ").trim();
  next.title = title === "" ? draft.title.trim() : title;
  return next;
}
