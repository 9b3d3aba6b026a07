// Which table a page locale reads with as its own.
import { TABLE_CODES, type TableCode } from "./tables/types";

export type RecognitionCode = TableCode | "ja";

const ALIASES: Readonly<Record<string, RecognitionCode>> = { no: "nb", nn: "nb", "pt-br": "pt", "pt-pt": "pt" };

const isCode = (text: string): text is RecognitionCode =>
  text === "ja" || (TABLE_CODES as readonly string[]).includes(text);

export function normalize_recognition_locale(locale: string): RecognitionCode {
  const whole = locale.toLowerCase().replace(/_/g, "-");
  const language = whole.split("-")[0] ?? "";
  for (const candidate of [ALIASES[whole], whole, ALIASES[language], language]) {
    if (candidate !== undefined && isCode(candidate)) return candidate;
  }
  return "en";
}
