// The one-byte image that the word tables' patterns read instead of the working text.
//
// The engines compile a pattern apart for one-byte (Latin-1) and two-byte strings, and the
// two-byte code of these case-insensitive Unicode patterns is several times the one-byte code:
// about 8 MiB of machine code in the page's process for the rules of one page. A title that
// holds one character beyond Latin-1 (an "ł", a "’", an emoji) is a two-byte string, and so is
// every part cut from it. So the patterns read an image of the text, a one-byte string of the
// same length, and only their one-byte code is ever made:
// - each character beyond Latin-1 that a table's word holds (with its other cases) becomes
//   one of the C1 control codes, which no pattern holds; the patterns hold the same code in
//   its place, and their `\p{L}` also matches the codes of letters;
// - another case of a Latin-1 character (the Kelvin sign, the long s) becomes that character;
// - any other character becomes a stand-in that every pattern treats as it treats the
//   character: "ª" for a letter, "²" for a number, a no-break space for a space and "¤" for
//   anything else, a C1 code of the text among them. Both halves of a surrogate pair become
//   the stand-in, as the patterns read such a character only for its kind.
// The patterns are case-insensitive, so none of this changes what they match. Offsets are the
// text's own, and what a match holds is read back from the text itself.
import { TABLES } from "./tables";

const FIRST_CODE = 0x80;
const LAST_CODE = 0x9f;
const LETTER = "\u00aa";
const NUMBER = "\u00b2";
const SPACE = "\u00a0";
const OTHER = "\u00a4";

/** The one-character strings of the Latin-1 codes: one-byte strings in both engines. */
const ONE_BYTE = Array.from({ length: 0x100 }, (_, c) => String.fromCharCode(c));

interface Codes {
  /** Each character beyond Latin-1 that the words hold, with a test for its other cases. */
  held: Array<{ alike: RegExp; code: string }>;
  /** The words' own characters beyond Latin-1 to their codes. */
  exact: Map<string, string>;
  /** `\p{L}`'s added codes, as escapes to put in a class. */
  letters: string;
}

/** Every character beyond Latin-1 in the texts that `value` holds, however deep. */
function beyondLatin1(value: unknown, out: string[]): string[] {
  if (typeof value === "string") out.push(...(value.match(/[^\0-\xff]/gu) ?? []));
  else if (Array.isArray(value)) for (const v of value) beyondLatin1(v, out);
  else if (value && typeof value === "object") for (const v of Object.values(value)) beyondLatin1(v, out);
  return out;
}

const caseOf = (ch: string) => new RegExp(`^\\u{${ch.codePointAt(0)!.toString(16)}}$`, "iu");

/** The codes of the words' characters beyond Latin-1, or null when they do not fit. */
function assignCodes(): Codes | null {
  const latin1Case = /[\0-\xff]/iu;
  const held: Codes["held"] = [];
  const exact = new Map<string, string>();
  let letters = "";
  // The word fragments write an apostrophe as ['’].
  for (const ch of beyondLatin1(TABLES, ["’"])) {
    if (exact.has(ch)) continue;
    const same = held.find((h) => h.alike.test(ch));
    if (same) {
      exact.set(ch, same.code);
      continue;
    }
    const code = FIRST_CODE + held.length;
    // Another case of a Latin-1 character cannot leave it, and the codes are few.
    if (latin1Case.test(ch) || code > LAST_CODE || ch.length > 1) return null;
    held.push({ alike: caseOf(ch), code: ONE_BYTE[code]! });
    exact.set(ch, ONE_BYTE[code]!);
    if (/\p{L}/u.test(ch)) letters += `\\x${code.toString(16)}`;
  }
  return { held, exact, letters };
}

let codes: Codes | null | undefined;
const codesOf = () => (codes === undefined ? (codes = assignCodes()) : codes);

/** What a character beyond Latin-1, or a C1 code, becomes in the image. */
function placeOf(ch: string, held: Codes["held"]): string {
  const cp = ch.codePointAt(0)!;
  const code = cp <= 0xff ? undefined : held.find((h) => h.alike.test(ch))?.code;
  if (code) return code;
  if (cp > 0xff && /[\0-\xff]/iu.test(ch)) return latin1Case(ch);
  const one = /\p{L}/u.test(ch) ? LETTER : /\p{N}/u.test(ch) ? NUMBER : /\s/u.test(ch) ? SPACE : OTHER;
  return one.repeat(ch.length);
}

/** The Latin-1 character that `ch` is another case of (the Kelvin sign's "k"). */
function latin1Case(ch: string): string {
  const same = caseOf(ch);
  const guesses = [ch.toLowerCase(), ch.toUpperCase()].filter((g) => g.length === 1 && g.charCodeAt(0) <= 0xff);
  return [...guesses, ...ONE_BYTE].find((l) => same.test(l)) ?? ch;
}

/** Each character's place, by code point. */
const places = new Map<number, string>();

function standIn(ch: string, held: Codes["held"]): string {
  const cp = ch.codePointAt(0)!;
  let out = places.get(cp);
  if (out === undefined) places.set(cp, (out = placeOf(ch, held)));
  return out;
}

/** Runs every test that places a character twice, as a sign of no table meets them all: the
 *  first character of each kind that a title brings then compiles nothing. */
export function warmImage(): void {
  const c = codesOf();
  if (c) for (let i = 0; i < 2; i++) placeOf("\u2603", c.held);
}

/** The image of a text: as long as the text, and a one-byte string. */
export function imageOf(text: string): string {
  const c = codesOf();
  if (!c) return text;
  const parts: string[] = [];
  for (let i = 0; i < text.length; i++) {
    const unit = text.charCodeAt(i);
    if (unit < FIRST_CODE || (unit > LAST_CODE && unit <= 0xff)) {
      parts.push(ONE_BYTE[unit]!);
      continue;
    }
    const pair = unit >= 0xd800 && unit <= 0xdbff && (text.charCodeAt(i + 1) & 0xfc00) === 0xdc00;
    parts.push(standIn(text.slice(i, pair ? i + 2 : i + 1), c.held));
    if (pair) i++;
  }
  return parts.join("");
}

/** What a pattern's source holds that its image may change: escapes, class brackets and
 *  characters beyond ASCII. */
const TOKEN = /\\(?:[pP]\{[^}]*\}|u\{[^}]*\}|u[0-9a-fA-F]{4}|x[0-9a-fA-F]{2}|k<[^>]*>|[\s\S])|[[\]]|[^\0-\x7f]/gu;

/** The source of a pattern that reads images as `source` reads texts. The flags must hold
 *  "i" and "u": an image holds one case where the text may hold another. */
export function imagePattern(source: string, flags: string): string {
  const c = codesOf();
  if (!c) return source;
  if (!flags.includes("u") || !flags.includes("i")) throw new Error(`an image pattern is /iu: ${source}`);
  let inClass = false;
  return source.replace(TOKEN, (token) => {
    if (token === "[" || token === "]") {
      inClass = token === "[";
      return token;
    }
    if (token === "\\p{L}") return inClass ? `\\p{L}${c.letters}` : `[\\p{L}${c.letters}]`;
    if (token === "\\p{N}") return token;
    if (token.startsWith("\\")) {
      if (/^\\[pPux]/.test(token)) throw new Error(`no image for ${token} in ${source}`);
      return token;
    }
    const cp = token.codePointAt(0)!;
    if (cp > LAST_CODE && cp <= 0xff) return token;
    const code = cp > 0xff && c.exact.get(token);
    if (!code) throw new Error(`no image for ${token} in ${source}`);
    return `\\x${code.charCodeAt(0).toString(16)}`;
  });
}

/** A pattern that reads images. */
export function imageRegExp(source: string, flags: string): RegExp {
  return new RegExp(imagePattern(source, flags), flags);
}
