// The task record the page queues, checked with the planner's own task rules.
import { z } from "zod";
import { isDateText } from "./dates";
import { isWellFormedText, trimWhiteSpace } from "./text";

const MAX_INSTANT = 8_640_000_000_000_000;

const identifier = z.string().regex(/^[A-Za-z0-9._-]{1,128}$/);
const dateText = z.string().refine(isDateText);
const instant = z.number().int().min(0).max(MAX_INSTANT);
// Lengths are UTF-16 code units, as text fields count them (zod's own checks count code
// points).
const withinUnits = (min: number, max: number) => (s: string) => s.length >= min && s.length <= max;
const text = (min: number, max: number) =>
  z.string().refine((s) => withinUnits(min, max)(s) && isWellFormedText(s));
// Trimmed as the program trims a title, so that no title the page sends is blank to it.
const trimmedText = (max: number) => z.string().overwrite(trimWhiteSpace).pipe(text(1, max));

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
    day: dateText.nullable(),
    time: z.union([z.literal(""), z.string().regex(/^([01]\d|2[0-3]):[0-5]\d$/)]),
    duration: z.number().int().min(5).max(480),
    unestimated: z.boolean().optional(),
    priority: z.enum(PRIORITIES).default("none"),
    done: z.boolean(),
    createdAt: instant,
    deadline: dateText.nullable().optional(),
    repeat: z.enum(["daily", "weekly"]).nullable().optional(),
    completedAt: instant.nullable().optional(),
    skippedAt: instant.nullable().optional(),
    list: trimmedText(80).nullable().optional(),
    tags: z
      .array(trimmedText(80))
      .max(20)
      .refine((tags) => new Set(tags.map(lowerKey)).size === tags.length)
      .optional(),
    subtasks: z
      .array(subtask)
      .max(100)
      .refine((items) => new Set(items.map((s) => s.id)).size === items.length)
      .optional(),
    parentId: identifier.nullable().optional(),
    generatedFrom: identifier.optional(),
    reminderMinutes: z
      .union(REMINDER_MINUTES.map((m) => z.literal(m)))
      .nullable()
      .optional(),
  })
  .refine((t) => (t.time === "" && t.repeat == null) || t.day !== null)
  .refine((t) => t.reminderMinutes == null || (t.day !== null && t.time !== ""))
  .refine((t) => t.done || (t.completedAt == null && t.skippedAt == null))
  .refine((t) => t.completedAt == null || t.skippedAt == null)
  .refine((t) => t.parentId == null || t.parentId !== t.id);

export type CaptureTask = z.output<typeof CaptureTask>;
