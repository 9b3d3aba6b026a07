// What the form holds while the user types, and the record built from it on submit.
import { CaptureTask, type Priority } from "./schema";
import { take_title_tags } from "./tags";
import { trimWhiteSpace } from "./text";

export interface Draft {
  title: string;
  notes: string;
  day: string | null;
  time: string;
  duration: number;
  unestimated: boolean;
  priority: Priority;
  deadline: string | null;
  repeat: "daily" | "weekly" | null;
  reminderMinutes?: number | null;
  list?: string | null;
  tags?: string[];
}

/** Fields the title recogniser never overrides. */
export type ManualField = "day" | "time" | "duration";

export function draftDefaults(): Draft {
  return {
    title: "",
    notes: "",
    day: null,
    time: "",
    duration: 30,
    unestimated: true,
    priority: "none",
    deadline: null,
    repeat: null,
  };
}

export interface BuildInput {
  /** The draft with whatever the title recognised already applied; its tag tokens are taken here. */
  effective: Draft;
  manualFields: readonly ManualField[];
  /** A duration was recognised in the title. */
  durationRecognized: boolean;
  draftId: string;
  nowMs: number;
}

export type BuildResult = { ok: true; task: CaptureTask } | { ok: false };

export function buildCaptureTask(input: BuildInput): BuildResult {
  const d = take_title_tags(input.effective);
  const record: Record<string, unknown> = {
    title: d.title,
    notes: d.notes,
    day: d.day,
    time: d.time,
    duration: d.duration,
    priority: d.priority,
    deadline: d.deadline,
    repeat: d.repeat,
  };
  if (d.reminderMinutes !== undefined) record.reminderMinutes = d.reminderMinutes;
  if (d.list !== undefined) record.list = d.list;
  if (d.tags !== undefined) record.tags = d.tags;
  record.unestimated = !(input.manualFields.includes("duration") || input.durationRecognized);
  record.id = input.draftId;
  record.title = trimWhiteSpace(d.title);
  record.done = false;
  record.createdAt = Math.floor(input.nowMs);
  const parsed = CaptureTask.safeParse(record);
  return parsed.success ? { ok: true, task: parsed.data } : { ok: false };
}

/** A title stays on one line: pasted line breaks become spaces. */
export function singleLineTitle(text: string): string {
  return text.replace(/\n/g, " ");
}
