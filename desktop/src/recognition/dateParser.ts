// The natural-language date parser behind the contract the recogniser relies on.
import * as chrono from "chrono-node";

export type DateParserCode = "en" | "de" | "es";

/** The codes the date parser reads beside the rules. */
export const hasDateParser = (code: string): code is DateParserCode => code === "en" || code === "de" || code === "es";

export interface DateParse {
  /** UTF-16 offset of the match in the text. */
  index: number;
  text: string;
  start: { isCertain(unit: "day" | "hour"): boolean; date(): Date };
  /** Present only for a range. */
  end?: unknown;
}

let parsers: Record<DateParserCode, chrono.Chrono> | undefined;

function parserOf(code: DateParserCode): chrono.Chrono {
  // Built on first use: chrono's configurations are not free to make.
  parsers ??= {
    en: chrono.en.casual, // month before day
    de: chrono.de.casual,
    es: chrono.es.casual,
  };
  return parsers[code];
}

export function parseDates(code: DateParserCode, text: string, reference: Date): DateParse[] {
  return parserOf(code)
    .parse(text, reference, { forwardDate: true })
    .map((r) => ({ index: r.index, text: r.text, start: r.start, end: r.end ?? undefined }));
}
