import fc from "fast-check";
import { beforeAll, describe, expect, it, vi } from "vitest";
import { imageOf, imagePattern } from "../../src/recognition/image";
import { recognize_title_fields } from "../../src/recognition";
import { TABLES } from "../../src/recognition/tables";
import { CASES, REFERENCE } from "../shared/recognition-cases";

const reference = new Date(...REFERENCE);
const codes = [...TABLES.map((t) => t.code), "ja"];
const oneByte = (s: string) => [...s].every((ch) => ch.charCodeAt(0) <= 0xff);

describe("imageOf", () => {
  it.each([
    ["a plain title", "call Anna tomorrow at 18:00", "call Anna tomorrow at 18:00"],
    ["Latin-1 letters", "Übermorgen à 9h", "Übermorgen à 9h"],
    ["the apostrophe the fragments allow", "’", null],
    ["a letter of no table", "Ωж", "ªª"],
    ["a number of no table", "٣", "²"],
    ["a space of no table", "\u3000\u2028", "\u00a0\u00a0"],
    ["a sign of no table", "€→", "¤¤"],
    ["a C1 code of the title", "\u0085\u0090", "¤¤"],
    ["both halves of an astral letter, number and sign", "𝒳𝟙😀", "ªª²²¤¤"],
    ["a lone surrogate", "\ud800x", "¤x"],
  ])("maps %s", (_name, text, image) => {
    const got = imageOf(text);
    expect(got).toHaveLength(text.length);
    expect(oneByte(got)).toBe(true);
    if (image !== null) expect(got).toBe(image);
  });

  it("maps another case of a Latin-1 letter to that letter", () => {
    const text = "\u212a\u017f\u212b\u1e9e\u03bc\u039c\u0178";
    const image = imageOf(text);
    expect(oneByte(image)).toBe(true);
    [...text].forEach((ch, i) => expect(new RegExp(`^${image[i]}$`, "iu").test(ch), ch).toBe(true));
  });

  it("gives every character beyond Latin-1 of the tables a code of its own, shared by its cases", () => {
    // A table word with such a character that gets no code turns the image off for every page.
    const held = [...new Set(`${JSON.stringify(TABLES)}’`.match(/[^\0-\xff]/gu))].map((ch) => ch.toLowerCase());
    const lower = imageOf(held.join(""));
    const upper = imageOf(held.map((ch) => ch.toUpperCase()).join(""));
    expect(held.length).toBeGreaterThan(0);
    expect(upper).toBe(lower);
    expect(new Set(lower).size).toBe(new Set(held).size);
    expect([...lower].every((ch) => ch >= "\x80" && ch <= "\x9f")).toBe(true);
  });
});

describe("imagePattern", () => {
  it.each([
    ["a letter class alone", "\\p{L}", /^\[\\p\{L\}(\\x[89][0-9a-f]){7}\]$/],
    ["a letter class in a class", "[\\p{L}\\p{N}_]", /^\[\\p\{L\}(\\x[89][0-9a-f]){7}\\p\{N\}_\]$/],
    ["a table letter", "dziś", /^dzi\\x[89][0-9a-f]$/],
  ])("rewrites %s", (_name, source, rewritten) => {
    expect(imagePattern(source, "giu")).toMatch(rewritten);
  });

  it.each([
    ["a case-sensitive pattern", "a", "gu"],
    ["a pattern without Unicode", "a", "gi"],
    ["a letter of no table", "ж", "iu"],
    ["a property other than letters and numbers", "\\p{Lu}", "iu"],
    ["an escaped code", "\\u0142", "iu"],
  ])("refuses %s", (_name, source, flags) => {
    expect(() => imagePattern(source, flags)).toThrow();
  });
});

describe("recognition on the image", { timeout: 120_000 }, () => {
  // The same recogniser with patterns that read the working text itself.
  let onText: typeof recognize_title_fields;
  beforeAll(async () => {
    vi.resetModules();
    vi.doMock("../../src/recognition/image", () => ({
      imageOf: (text: string) => text,
      imagePattern: (source: string) => source,
      imageRegExp: (source: string, flags: string) => new RegExp(source, flags),
      warmImage: () => {},
    }));
    onText = (await import("../../src/recognition")).recognize_title_fields;
    vi.doUnmock("../../src/recognition/image");
  });

  // Other cases and look-alikes of what the tables hold, and characters of every kind around it.
  const spellings = (text: string) => [
    text,
    text.toUpperCase(),
    text.replace(/s/g, "\u017f").replace(/k/g, "\u212a").replace(/å/g, "\u212b"),
    text.replace(/[łśćęąńź]/g, (ch) => ch.toUpperCase()),
    text.replace(/'/g, "’").replace(/ /g, "\u3000"),
  ];
  const words = [...new Set(CASES.map((c) => c.title))].flatMap(spellings);
  const around = ["", " ", "\u00a0", "\u2028", "’", "-", ",", ".", ":", "9", "18:00", "ł", "Ł", "ª", "²", "¤",
    "Ω", "μ", "\u212a", "٣", "𝟙", "😀", "\ud800", "\u0085", "\u0090", "明日", "#", "@", "e@x.y", "http://x/"];
  const titles = fc
    .array(fc.oneof(fc.constantFrom(...words), fc.constantFrom(...around)), { minLength: 1, maxLength: 8 })
    .map((parts) => parts.join(""));

  it("reads what the patterns read on the text itself, in every table's code", () => {
    fc.assert(
      fc.property(titles, fc.constantFrom(...codes), (title, code) => {
        expect(recognize_title_fields(title, code, reference)).toEqual(onText(title, code, reference));
      }),
      { numRuns: 3000 },
    );
  });

  it("reads every shared case and its other spellings as the text itself does", () => {
    for (const c of CASES) {
      for (const title of spellings(c.title)) {
        expect(recognize_title_fields(title, c.locale, reference), title).toEqual(onText(title, c.locale, reference));
      }
    }
  });
});
