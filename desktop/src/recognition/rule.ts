// Small helpers shared by the rule builders.
import { framedRule, NO_GUARD } from "./frame";
import type { PreparedTable } from "./prepared";
import type { RecognitionContext, RecognitionRule, RecognizedField, Resolved } from "./types";

export type Groups = Record<string, string | undefined>;

export function tableRule(
  p: PreparedTable,
  stage: number,
  field: RecognizedField | null,
  guarded: boolean,
  body: string,
  resolve: (groups: Groups, match: RegExpExecArray, context: RecognitionContext) => Resolved,
): RecognitionRule {
  return framedRule(stage, field, body, guarded ? p.guard : NO_GUARD, (match, context) =>
    resolve(match.groups ?? {}, match, context),
  );
}

/** `(x\s+)?` when x exists, else "". */
export const optionalBefore = (alt: string | null) => (alt ? `(?:${alt}\\s+)?` : "");

/** A template's text with spaces as \s+ and its placeholders replaced. */
export function template(text: string, n: string, u: string): string {
  return text
    .split(/(\{n\}|\{u\})/)
    .map((part) => (part === "{n}" ? n : part === "{u}" ? u : part.replace(/ /g, "\\s+").replace(/'/g, "['’]")))
    .join("");
}

/** Whole minutes from 5 to 480; decimal counts ("0.1 h") are read without binary rounding noise. */
export function minutesInRange(total: number): number | undefined {
  const rounded = Math.round(total * 1e6) / 1e6;
  return Number.isInteger(rounded) && rounded >= 5 && rounded <= 480 ? rounded : undefined;
}
