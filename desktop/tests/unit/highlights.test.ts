import { describe, expect, it } from "vitest";
import { highlightSegments } from "../../src/capture/highlights";

const show = (title: string, spans: Array<[number, number]>) =>
  highlightSegments(title, spans.map(([start, end]) => ({ start, end })))
    .map((s) => (s.marked ? `[${s.text}]` : s.text))
    .join("");

describe("highlight segments", () => {
  const cases: Array<[string, Array<[number, number]>, string]> = [
    ["Call @anna tomorrow", [[11, 19], [5, 10]], "Call [@anna] [tomorrow]"],
    ["tomorrow", [[0, 8]], "[tomorrow]"],
    ["plain", [], "plain"],
    ["abcdefghij", [[0, 6], [2, 4], [7, 9]], "[abcdef]g[hi]j"],
    // A span inside an earlier one stays plain even when a third follows it.
    ["abcdefghij", [[0, 6], [2, 3], [4, 8]], "[abcdef]ghij"],
    ["🎉 @x", [[3, 5]], "🎉 [@x]"],
  ];

  it.each(cases)("%s %j", (title, spans, shown) => {
    expect(show(title, spans)).toBe(shown);
    const joined = highlightSegments(title, spans.map(([start, end]) => ({ start, end })))
      .map((s) => s.text)
      .join("");
    expect(joined).toBe(title);
  });
});
