// The task record the page queues, checked with the planner's own task rules.
// zod's small build: the full one was over a third of the page's script, parsed and run at
// every page load.
import * as z from "zod/mini";
import { isDateText } from "./dates";
import { isWellFormedText, trimWhiteSpace } from "./text";

const MAX_INSTANT = 8_640_000_000_000_000;

const identifier = z.string().check(z.regex(/^[A-Za-z0-9._-]{1,128}$/));
const dateText = z.string().check(z.refine(isDateText));
const instant = z.int().check(z.minimum(0), z.maximum(MAX_INSTANT));
// Lengths are UTF-16 code units, as text fields count them (zod's own checks count code
// points).
const withinUnits = (min: number, max: number) => (s: string) => s.length >= min && s.length <= max;
const text = (min: number, max: number) =>
  z.string().check(z.refine((s) => withinUnits(min, max)(s) && isWellFormedText(s)));
// Trimmed as the program trims a title, so that no title the page sends is blank to it.
const trimmedText = (max: number) => z.pipe(z.string().check(z.overwrite(trimWhiteSpace)), text(1, max));

export const PRIORITIES = ["none", "urgent", "high", "medium", "low"] as const;
export type Priority = (typeof PRIORITIES)[number];
const REMINDER_MINUTES = [0, 5, 15, 30, 60] as const;

function lowerKey(text: string): string {
  return trimWhiteSpace(text).toLocaleLowerCase();
}

const subtask = z.strictObject({ id: identifier, title: trimmedText(2000), done: z.boolean() });

export const CaptureTask = z
  .strictObject({
    id: identifier,
    title: trimmedText(2000),
    notes: text(0, 20000),
    day: z.nullable(dateText),
    time: z.union([z.literal(""), z.string().check(z.regex(/^([01]\d|2[0-3]):[0-5]\d$/))]),
    duration: z.int().check(z.minimum(5), z.maximum(480)),
    unestimated: z.optional(z.boolean()),
    priority: z._default(z.enum(PRIORITIES), "none"),
    done: z.boolean(),
    createdAt: instant,
    deadline: z.optional(z.nullable(dateText)),
    repeat: z.optional(z.nullable(z.enum(["daily", "weekly"]))),
    completedAt: z.optional(z.nullable(instant)),
    skippedAt: z.optional(z.nullable(instant)),
    list: z.optional(z.nullable(trimmedText(80))),
    tags: z.optional(
      z
        .array(trimmedText(80))
        .check(
          z.maxLength(20),
          z.refine((tags) => new Set(tags.map(lowerKey)).size === tags.length),
        ),
    ),
    subtasks: z.optional(
      z
        .array(subtask)
        .check(
          z.maxLength(100),
          z.refine((items) => new Set(items.map((s) => s.id)).size === items.length),
        ),
    ),
    parentId: z.optional(z.nullable(identifier)),
    generatedFrom: z.optional(identifier),
    reminderMinutes: z.optional(z.nullable(z.union(REMINDER_MINUTES.map((m) => z.literal(m))))),
  })
  .check(
    z.refine((t) => (t.time === "" && t.repeat == null) || t.day !== null),
    z.refine((t) => t.reminderMinutes == null || (t.day !== null && t.time !== "")),
    z.refine((t) => t.done || (t.completedAt == null && t.skippedAt == null)),
    z.refine((t) => t.completedAt == null || t.skippedAt == null),
    z.refine((t) => t.parentId == null || t.parentId !== t.id),
  );

export type CaptureTask = z.output<typeof CaptureTask>;
