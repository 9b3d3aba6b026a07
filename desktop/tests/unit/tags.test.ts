import { describe, expect, it } from "vitest";
import { find_title_tags, joiningTitleTags, merge_tags, take_title_tags } from "../../src/task/tags";

const twenty = Array.from({ length: 20 }, (_, i) => `t${i}`);
const long80 = "a".repeat(80);
const long81 = "a".repeat(81);
// Letters outside the BMP take two code units each: 40 fit the record's 80, 41 do not.
const astral40 = "\u{1D41B}".repeat(40);
const astral41 = "\u{1D41B}".repeat(41);
const planT0toT21 = `Plan ${Array.from({ length: 22 }, (_, i) => `@t${i}`).join(" ")}`;

describe("title tags", () => {
  // title, tags before, tokens that join and are marked (name@start), title after, tags after
  const cases: Array<[string, string[] | undefined, string[], string, string[] | undefined]> = [
    ["Buy milk @home now", undefined, ["home@9"], "Buy milk now", ["home"]],
    ["@home", undefined, ["home@0"], "@home", ["home"]],
    ["mail@home", undefined, [], "mail@home", undefined],
    ["Buy @home, now", undefined, [], "Buy @home, now", undefined],
    [`x @${long81}`, undefined, [], `x @${long81}`, undefined],
    [`x @${long80}`, undefined, [`${long80}@2`], "x", [long80]],
    ["Buy @home", ["Home"], ["home@4"], "Buy", ["Home"]],
    [`x @${astral40}`, undefined, [`${astral40}@2`], "x", [astral40]],
    [`x @${astral41} @y`, undefined, ["y@86"], `x @${astral41}`, ["y"]],
    // Past twenty tags a token stays a word of the title; one the list holds still goes.
    ["Buy @home", twenty, [], "Buy @home", twenty],
    ["Buy @T3 @milk", twenty, ["T3@4"], "Buy @milk", twenty],
    ["a @x @y", twenty.slice(0, 19), ["x@2"], "a @y", [...twenty.slice(0, 19), "x"]],
    [planT0toT21, undefined, twenty.map((t) => `${t}@${planT0toT21.indexOf(`@${t} `)}`), "Plan @t20 @t21", twenty],
    ["🎉 @fête now", undefined, ["fête@3"], "🎉 now", ["fête"]],
    ["🎉@home", undefined, [], "🎉@home", undefined],
    ["a\t@x  b @y-z_1 @x", ["q"], ["x@2", "y-z_1@8", "x@15"], "a b", ["q", "x", "y-z_1"]],
    ["Call @anna @Anna", undefined, ["anna@5", "Anna@11"], "Call", ["anna"]],
    ["Plan #work tomorrow", undefined, [], "Plan #work tomorrow", undefined],
  ];

  it.each(cases)("%s", (title, tags, tokens, titleAfter, tagsAfter) => {
    const found = joiningTitleTags(title, tags);
    expect(found.map((t) => `${t.tag}@${t.start}`)).toEqual(tokens);
    for (const t of find_title_tags(title)) expect(title.slice(t.start, t.end)).toBe(`@${t.tag}`);

    const draft = { title, notes: "n", ...(tags ? { tags } : {}) };
    const taken = take_title_tags(draft);
    expect(taken.title).toBe(titleAfter);
    expect(taken.tags).toEqual(tagsAfter);
    if (found.length === 0) expect(taken).toBe(draft);
    expect(draft.tags).toBe(tags);
  });

  it("spells a name as the first known name equal to it", () => {
    const draft: { title: string; tags?: string[] } = { title: "Go @WORK" };
    expect(take_title_tags(draft, ["Work", "work"]).tags).toEqual(["Work"]);
  });
});

describe("merge_tags", () => {
  it("adds names in order, skipping ones already held and stopping at twenty", () => {
    const tags = ["a"];
    expect(merge_tags(tags, ["B", "A", "b", "c"])).toEqual(["a", "B", "c"]);
    expect(tags).toEqual(["a"]);
    expect(merge_tags(twenty.slice(0, 19), ["x", "y"])).toEqual([...twenty.slice(0, 19), "x"]);
    expect(merge_tags(twenty, ["x"])).toEqual(twenty);
  });

  it("compares locale lower-case forms", () => {
    expect(merge_tags(["ÉTÉ"], ["été"])).toEqual(["ÉTÉ"]);
    expect(merge_tags([], ["straße"], ["STRASSE"])).toEqual(["straße"]);
    expect(merge_tags([], ["İstanbul"], ["i̇stanbul"])).toEqual(["i̇stanbul"]);
  });
});
