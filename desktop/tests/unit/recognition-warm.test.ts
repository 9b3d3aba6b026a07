import { afterEach, describe, expect, it, vi } from "vitest";
import { recognition_rules, recognize_title_fields, warmRecognition } from "../../src/recognition";
import { AFTER_LOAD_MS, pageSchedule } from "../../src/pageSchedule";
import { normalize_recognition_locale } from "../../src/recognition/locale";

/** Runs the warm-up's slices one at a time, as the page's tasks would. */
function slicer() {
  const queue: Array<() => void> = [];
  return { schedule: (slice: () => void) => void queue.push(slice), step: () => queue.shift()?.(), queue };
}

/** Calls `note` for each run of a pattern, once, with the way it was run. */
function spyOnRuns(note: (re: RegExp, text: string, way: "exec" | "test") => void) {
  const { exec, test } = RegExp.prototype;
  let inTest = 0; // test() runs the replaced exec() itself
  vi.spyOn(RegExp.prototype, "test").mockImplementation(function (this: RegExp, text: string) {
    note(this, String(text), "test");
    inTest++;
    try {
      return test.call(this, text);
    } finally {
      inTest--;
    }
  });
  vi.spyOn(RegExp.prototype, "exec").mockImplementation(function (this: RegExp, text: string) {
    if (!inTest) note(this, String(text), "exec");
    return exec.call(this, text);
  });
}

describe("warmRecognition", { timeout: 60_000 }, () => {
  afterEach(() => vi.restoreAllMocks());

  it.each(["en", "de", "pl", "ja"])("runs every pattern of %s twice on each kind of string it reads, and no other", (locale) => {
    // Per pattern object: runs on Latin-1 strings, then on two-byte ones.
    const runs = new Map<RegExp, [number, number]>();
    const exec = RegExp.prototype.exec;
    vi.spyOn(RegExp.prototype, "exec").mockImplementation(function (this: RegExp, text: string) {
      const got = runs.get(this) ?? [0, 0];
      let wide = 0;
      for (let i = 0; i < text.length; i++) wide |= text.charCodeAt(i) > 0xff ? 1 : 0;
      got[wide] = (got[wide] ?? 0) + 1;
      runs.set(this, got);
      return exec.call(this, text);
    });
    const s = slicer();
    warmRecognition(locale, s.schedule);
    while (s.queue.length) s.step();
    const set = recognition_rules(normalize_recognition_locale(locale));
    // The tables' patterns read one-byte images only; the Japanese ones read the working text.
    const kinds = (re: RegExp | undefined, onImage: boolean) => {
      const [narrow, wide] = runs.get(re!) ?? [0, 0];
      return !re || (onImage ? narrow >= 2 && wide === 0 : narrow >= 2 && wide >= 2);
    };
    // A rule with coded words meets their matches again with offsets.
    const off = set.rules.filter(
      (r) =>
        !kinds(r.pattern, r.onImage) || !kinds(r.prefilter, r.onImage) || (r.holdsCoded && !kinds(r.withOffsets, true)),
    );
    expect(off.map((r) => r.pattern.source.slice(0, 60))).toEqual([]);
    expect(set.rules.filter((r) => !r.onImage).every((r) => r.ja)).toBe(true);
  });

  it.each(["en", "de", "fi"])("runs each pattern of %s only the way recognition runs it", (locale) => {
    // The engine compiles a pattern apart for exec and test: the other way's code is only memory.
    const ways = new Map<RegExp, Set<string>>();
    const note = (re: RegExp, way: string) => (ways.get(re) ?? ways.set(re, new Set()).get(re)!).add(way);
    spyOnRuns((re, _text, way) => note(re, way));
    const s = slicer();
    warmRecognition(locale, s.schedule);
    while (s.queue.length) s.step();
    const set = recognition_rules(normalize_recognition_locale(locale));
    const tested = [...set.rules.map((r) => r.prefilter), set.guard.before, set.guard.after, set.durationGuard];
    const other = (re: RegExp | undefined, way: string) =>
      re && [...(ways.get(re) ?? [])].some((w) => w !== way) ? [re.source.slice(0, 60)] : [];
    expect([...tested.flatMap((re) => other(re, "test")), ...set.rules.flatMap((r) => other(r.pattern, "exec"))]).toEqual(
      [],
    );
  });

  // Titles as a first keystroke meets them, in a code's own words; each is typed again with a
  // two-byte character.
  const TYPED: Record<string, string> = {
    en: "call Anna tomorrow at 6 pm for 2 hours about the plan on 3 march",
    de: "Arzt morgen um 14 Uhr für 2 Stunden am 3. März",
    es: "llamar mañana a las 5 de la tarde durante 1 hora el 3 de marzo",
    pl: "zadzwoń dziś o 15 przez pięć minut, w środę 3 marca",
    fr: "réunion lundi à 14h pendant 30 minutes le 3 mars",
    fi: "palaveri huomenna kello 9 2 tunnin ajan 3. maaliskuuta",
    ja: "明日１５時に会議を３０分ほど",
  };

  it.each(Object.keys(TYPED))("leaves %s no pattern to build or to run for a first or second time while typing", (locale) => {
    // Per pattern text and kind of string: the engine shares the compiled code of equal
    // patterns, compiles on a first run and, in V8, again to machine code on the second.
    const runs = new Map<string, number>();
    let typing = false;
    const fresh = new Set<string>();
    const note = (re: RegExp, text: string) => {
      let wide = 0;
      for (let i = 0; i < text.length; i++) wide |= text.charCodeAt(i) > 0xff ? 1 : 0;
      const key = `/${re.source}/${re.flags} on ${wide ? "two-byte" : "Latin-1"}`;
      const got = runs.get(key) ?? 0;
      // The date parser's own patterns too: most run only on what its other patterns matched.
      if (typing && got < 2) fresh.add(key.slice(0, 90));
      runs.set(key, got + 1);
    };
    spyOnRuns(note);
    const s = slicer();
    warmRecognition(locale, s.schedule);
    while (s.queue.length) s.step();
    typing = true;
    const reference = new Date(2026, 11, 16, 12);
    for (const title of [TYPED[locale]!, `${TYPED[locale]} €`]) {
      for (let end = 1; end <= title.length; end++) recognize_title_fields(title.slice(0, end), locale, reference);
    }
    expect([...fresh]).toEqual([]);
  });

  it("builds the rule set in a slice of its own and stops when told", () => {
    const s = slicer();
    const stop = warmRecognition("fi", s.schedule);
    expect(s.queue).toHaveLength(1);
    s.step();
    expect(s.queue.length).toBe(1);
    s.step();
    const left = s.queue.length;
    expect(left).toBe(1);
    stop();
    s.step();
    expect(s.queue).toHaveLength(0);
  });
});

describe("pageSchedule", () => {
  afterEach(() => vi.useRealTimers());

  it("starts after the load's wait, then runs the slices without timers, which a hidden page holds back", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout"] });
    const schedule = pageSchedule();
    const ran: number[] = [];
    const slice = () => {
      ran.push(ran.length);
      if (ran.length < 5) schedule(slice);
    };
    schedule(slice);
    vi.advanceTimersByTime(AFTER_LOAD_MS - 1);
    expect(ran).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(ran).toEqual([0]);
    for (let turn = 0; turn < 100 && ran.length < 5; turn++) await new Promise((done) => setImmediate(done));
    expect(ran).toEqual([0, 1, 2, 3, 4]);
  });
});
