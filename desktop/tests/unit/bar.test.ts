// Local dates are worked out in a zone with daylight-saving changes.
process.env.TZ = "Europe/Berlin";

import { describe, expect, it } from "vitest";
import english from "../../locales/en";
import { applyChange, CLEAR_DATE, durationFieldChange, repeatChange, timeChange } from "../../src/capture/bar/changes";
import { chipLayout, chipView, type BarContext, type BarValue } from "../../src/capture/bar/chips";
import { listMark } from "../../src/capture/bar/lists";
import { creatable, tagOptions, toggleTag } from "../../src/capture/bar/tagChoices";
import { dateText, durationText, reminderText } from "../../src/capture/bar/texts";
import { activeOption, parseTypedTime, TIME_OPTIONS } from "../../src/capture/bar/timeText";
import { translate } from "../../src/i18n/translate";
import { addDays, today_in_zone } from "../../src/task/dates";
import { draftDefaults } from "../../src/task/draft";

const t = (key: keyof typeof english, values?: Record<string, string | number>) =>
  translate(english, english, key, values);
const fresh: BarValue = draftDefaults();
const ctx: BarContext = { today: "2026-03-28", locale: "en", durationChosen: false, recognized: {} };

describe("date arithmetic at local noon", () => {
  it.each([
    ["2026-03-28", 1, "2026-03-29"], // the night the clocks go forward
    ["2026-03-29", 1, "2026-03-30"],
    ["2026-03-28", 7, "2026-04-04"],
    ["2026-10-24", 1, "2026-10-25"], // and back
    ["2026-10-25", 1, "2026-10-26"],
    ["2026-12-31", 1, "2027-01-01"],
    ["2028-02-28", 1, "2028-02-29"],
    ["0050-01-01", 1, "0050-01-02"],
  ])("%s + %i = %s", (from, n, want) => expect(addDays(from, n)).toBe(want));

  it("reads today in the account's zone, falling back to the system's for an unknown zone", () => {
    const late = new Date("2026-06-30T23:30:00Z");
    expect(today_in_zone("Asia/Tokyo", late)).toBe("2026-07-01");
    expect(today_in_zone("America/New_York", late)).toBe("2026-06-30");
    expect(today_in_zone("Not/AZone", late)).toBe("2026-07-01"); // Berlin: 01:30
    expect(today_in_zone("", late)).toBe("2026-07-01");
  });
});

describe("value texts", () => {
  it("names today and tomorrow and gives other days as short month and day", () => {
    expect(dateText("2026-03-28", "2026-03-28", "en", t)).toBe("Today");
    expect(dateText("2026-03-29", "2026-03-28", "en", t)).toBe("Tomorrow");
    expect(dateText("2026-03-30", "2026-03-28", "en", t)).toBe("Mar 30");
    expect(dateText("2026-03-27", "2026-03-28", "de", t)).toBe("27. März");
  });

  it("shows the date field's far days without throwing, the last one as it came", () => {
    expect(dateText("275760-09-12", "2026-03-28", "en", t)).toBe("Sep 12");
    expect(dateText("275760-09-13", "2026-03-28", "en", t)).toBe("275760-09-13");
    const far = { ...fresh, day: "275760-09-13", deadline: "275760-09-13" };
    expect(chipView("date", far, ctx, false, t).shown).toBe("275760-09-13");
    expect(chipView("deadline", far, ctx, false, t).label).toContain("275760-09-13");
  });

  it.each([
    [5, "5 min"],
    [59, "59 min"],
    [60, "1 h"],
    [90, "1 h 30 min"],
    [480, "8 h"],
  ])("duration %i is %s", (d, want) => expect(durationText(d, t)).toBe(want));

  it("says no reminder, at start or minutes before", () => {
    expect([undefined, null, 0, 15].map((m) => reminderText(m, t))).toEqual([
      "No reminder", "No reminder", "At start time", "15 min before",
    ]);
  });

  it("labels, classes and tooltips of a chip", () => {
    const date = chipView("date", fresh, ctx, false, t);
    expect(date).toMatchObject({
      classes: "property-trigger property-composer property-date is-empty",
      shown: "Date",
      label: "Date: Unplanned. Change Date",
      tooltip: "Plan for",
    });
    const duration = chipView("duration", fresh, ctx, true, t);
    expect(duration).toMatchObject({ filled: false, shown: "Duration", tooltip: "Time to set aside · 30 min" });
    expect(duration.classes).toContain("is-open");
    expect(chipView("duration", fresh, { ...ctx, durationChosen: true }, false, t).shown).toBe("30 min");
    expect(chipView("duration", fresh, { ...ctx, recognized: { duration: "2h" } }, false, t).classes).toContain("is-recognized");
    const urgent = chipView("priority", { ...fresh, priority: "urgent" }, ctx, false, t);
    expect(urgent.classes).toBe("property-trigger property-composer property-priority is-filled priority-urgent");
    expect(urgent.tooltip).toBe("Priority · Urgent");
    expect(chipView("deadline", { ...fresh, deadline: "2026-03-27" }, ctx, false, t).classes).toContain("deadline-overdue");
    expect(chipView("deadline", { ...fresh, deadline: "2026-03-28" }, ctx, false, t).classes).not.toContain("deadline-overdue");
  });
});

describe("which chips show", () => {
  const day = "2026-03-28";
  // value, More pressed, chips after the pickers, More shown
  const cases: Array<[Partial<BarValue>, boolean, string[], boolean]> = [
    [{}, false, [], true],
    [{}, true, ["deadline"], false],
    [{ day }, true, ["deadline", "repeat"], false],
    [{ day, time: "09:00" }, true, ["deadline", "repeat", "reminder"], false],
    [{ deadline: day }, false, ["deadline"], false],
    [{ day, deadline: day }, false, ["deadline"], true],
    [{ day, deadline: day, repeat: "daily" }, false, ["deadline", "repeat"], false],
    [{ day, time: "09:00", deadline: day, repeat: "daily" }, false, ["deadline", "repeat"], true],
    [{ day, time: "09:00", deadline: day, repeat: "daily", reminderMinutes: 5 }, false, ["deadline", "repeat", "reminder"], false],
    [{ day, time: "09:00", reminderMinutes: 0 }, false, ["reminder"], true],
    [{ repeat: "weekly" }, false, [], true],
  ];
  it.each(cases)("%j, More %s", (v, more, trailing, moreShown) => {
    const layout = chipLayout({ ...fresh, ...v }, more);
    expect(layout.trailing).toEqual(trailing);
    expect(layout.more).toBe(moreShown);
  });

  it("shows the time chip only with a day", () => {
    expect(chipLayout(fresh, false).leading).toEqual(["date", "duration", "priority"]);
    expect(chipLayout({ ...fresh, day }, false).leading).toEqual(["date", "time", "duration", "priority"]);
  });
});

describe("typed times", () => {
  it.each([
    ["9", "09:00"], ["930", "09:30"], ["7.15", "07:15"], ["8h45", "08:45"], ["2pm", "14:00"],
    ["12am", "00:00"], ["12pm", "12:00"], [" 11:05 P.M. ", "23:05"], ["0", "00:00"], ["23:59", "23:59"],
    ["1 a", "01:00"], ["24", null], ["0am", null], ["13pm", null], ["9:60", null], ["9:5", null],
    ["", null], ["noon", null], ["123", "01:23"], ["2460", null],
  ])("%j reads as %s", (text, want) => expect(parseTypedTime(text)).toBe(want));

  it("offers 96 quarter hours and picks the active one", () => {
    expect(TIME_OPTIONS).toHaveLength(96);
    expect([TIME_OPTIONS[0], TIME_OPTIONS[95]]).toEqual(["00:00", "23:45"]);
    const at = (h: number, m: number, s = 0, ms = 0) => new Date(2026, 2, 28, h, m, s, ms);
    expect(activeOption("09:20", at(1, 0))).toBe(37);
    expect(activeOption("", at(10, 0))).toBe(40);
    // Once 10:00 has begun to pass, the first option still ahead is 10:15.
    expect(activeOption("", at(10, 0, 30))).toBe(41);
    expect(activeOption("", at(10, 0, 0, 1))).toBe(41);
    expect(activeOption("", at(10, 1))).toBe(41);
    expect(activeOption("", at(23, 50))).toBe(95);
  });
});

describe("changes sent by the popovers", () => {
  it("sets today with a time or repeat chosen without a day, and keeps a day already set", () => {
    expect(timeChange("14:00", null, "2026-03-28")).toEqual({ time: "14:00", day: "2026-03-28" });
    expect(repeatChange("weekly", "2026-04-01", "2026-03-28")).toEqual({ repeat: "weekly", day: "2026-04-01" });
    expect(repeatChange(null, null, "2026-03-28")).toEqual({ repeat: null });
  });

  it.each([
    ["45", 45], ["", 30], ["0", 30], ["abc", 30], ["500", 500], ["7.5", 7.5], ["-5", -5],
  ])("custom duration %j sends %s", (text, want) => expect(durationFieldChange(text)).toEqual({ duration: want }));
});

describe("list marks", () => {
  it("uses the emoji, the named colour, or the palette colour of the position", () => {
    expect(listMark({ name: "a", emoji: "📦", color: "red" }, 0)).toEqual({ emoji: "📦" });
    expect(listMark({ name: "b", color: "teal" }, 1)).toEqual({ color: "#0f9c8b" });
    expect(listMark({ name: "c" }, 1)).toEqual({ color: "#e8661c" });
    expect(listMark({ name: "d" }, 9)).toEqual({ color: "#e8661c" });
  });
});

describe("merging a change into the draft", () => {
  it("adds day, time and duration to the manual set once, and nothing for other fields", () => {
    const slot = { draft: draftDefaults(), manual: ["day" as const], draftId: "x" };
    const timed = applyChange(slot, timeChange("09:00", null, "2026-03-28"));
    expect(timed.manual).toEqual(["day", "time"]);
    expect(timed.draft).toMatchObject({ day: "2026-03-28", time: "09:00" });
    expect(applyChange(timed, CLEAR_DATE).manual).toEqual(["day", "time"]);
    expect(applyChange(slot, { priority: "low", list: null }).manual).toBe(slot.manual);
    expect(applyChange(slot, { duration: 45 }).manual).toEqual(["day", "duration"]);
  });
});

describe("tag picker choices", () => {
  const twenty = Array.from({ length: 20 }, (_, i) => `t${i}`);
  it("offers the draft's distinct tags containing the search, and a create button for a new name", () => {
    expect(tagOptions(["Home", "work", "HOME", "Homework"], "")).toEqual(["Home", "work", "Homework"]);
    expect(tagOptions(["Home", "work", "Homework"], " WORK ")).toEqual(["work", "Homework"]);
    expect(creatable("  Garden ", [])).toBe("Garden");
    expect(creatable("home", ["Home"])).toBeNull();
    expect(creatable("   ", [])).toBeNull();
    expect(creatable("a".repeat(81), [])).toBeNull();
  });

  it("removes a tag in every spelling, adds by the merge rule, and stops at 20", () => {
    expect(toggleTag(["Home", "work"], "HOME")).toEqual(["work"]);
    expect(toggleTag(["Home"], "Garden")).toEqual(["Home", "Garden"]);
    expect(toggleTag(twenty, "extra")).toEqual(twenty);
  });
});
