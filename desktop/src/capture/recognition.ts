// What the title recogniser gives the form on each draw: the spans it applies and the draft
// the property bar shows and the submit starts from.
import { apply_recognition, recognize_title_fields, type RecognizedSpan } from "../recognition";
import type { RecognizedField } from "../recognition/types";
import { localNoon, today_in_zone } from "../task/dates";
import type { Draft, ManualField } from "../task/draft";

export interface DraftRecognition {
  today: string;
  /** The spans applied: none of a field in the manual field set. */
  spans: RecognizedSpan[];
  effective: Draft;
  durationRecognized: boolean;
  /** Field to the title text it was read from. */
  recognized: Partial<Record<RecognizedField, string>>;
}

export function recognizeDraft(
  draft: Draft,
  manual: readonly ManualField[],
  locale: string,
  timeZone: string | undefined,
  now: Date = new Date(),
): DraftRecognition {
  // An empty or unknown zone falls back to the system's.
  const today = today_in_zone(timeZone ?? "", now);
  const spans = recognize_title_fields(draft.title, locale, localNoon(today)).filter(
    (s) => !manual.includes(s.field),
  );
  const recognized: DraftRecognition["recognized"] = {};
  for (const s of spans) recognized[s.field] = s.text;
  return {
    today,
    spans,
    effective: apply_recognition(draft, spans, today),
    durationRecognized: spans.some((s) => s.field === "duration"),
    recognized,
  };
}
