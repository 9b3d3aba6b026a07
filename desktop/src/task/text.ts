// Text rules the program applies to what the page sends, so the page refuses what the program
// would: its trim removes the Unicode White_Space characters (U+0085 included, U+FEFF not, unlike
// String.prototype.trim), and the bridge cannot read a text that holds a lone surrogate.

const WHITE_SPACE = "\\t\\n\\v\\f\\r \\u0085\\u00a0\\u1680\\u2000-\\u200a\\u2028\\u2029\\u202f\\u205f\\u3000";
const AT_ENDS = new RegExp(`^[${WHITE_SPACE}]+|[${WHITE_SPACE}]+$`, "g");

/** The text without White_Space characters at either end. */
export function trimWhiteSpace(text: string): string {
  return text.replace(AT_ENDS, "");
}

// With the u flag a paired surrogate reads as one code point, so only lone ones match.
const LONE_SURROGATE = /\p{Surrogate}/u;

/** Whether the text is well-formed UTF-16, so that it can be sent as UTF-8. */
export function isWellFormedText(text: string): boolean {
  return !LONE_SURROGATE.test(text);
}
