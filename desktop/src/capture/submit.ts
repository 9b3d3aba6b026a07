// The submit flow, kept apart from the view so its ordering can be tested.

/** Set before the first await, so a second submit in the same moment is refused. */
export class SubmitGuard {
  private busy = false;

  tryEnter(): boolean {
    if (this.busy) return false;
    this.busy = true;
    return true;
  }

  leave(): void {
    this.busy = false;
  }

  get active(): boolean {
    return this.busy;
  }
}

export interface SubmitSteps<Task> {
  /** The signed-in user's id, or null when signed out. */
  userId(): string | null;
  /** The validated record, or null when it breaks a rule. */
  build(): Task | null;
  enqueue(userId: string, task: Task): Promise<unknown>;
  hide(): Promise<unknown>;
  setSaving(saving: boolean): void;
  setStatus(key: "" | "task.invalid" | "desktop.savedLocally" | "desktop.captureFailed"): void;
  /** New draft id, default draft, empty manual set, for the user the task was sent for. */
  resetDraft(userId: string): void;
  /** Focuses the title once the form is enabled again. */
  focusTitle(): void;
}

export async function submitCapture<Task>(guard: SubmitGuard, steps: SubmitSteps<Task>) {
  const userId = steps.userId();
  if (userId === null || guard.active) return;
  const task = steps.build();
  if (task === null) {
    steps.setStatus("task.invalid");
    return;
  }
  if (!guard.tryEnter()) return;
  steps.setSaving(true);
  steps.setStatus("");
  try {
    await steps.enqueue(userId, task);
    steps.resetDraft(userId);
    steps.setStatus("desktop.savedLocally");
    await steps.hide().catch(() => undefined);
  } catch {
    steps.setStatus("desktop.captureFailed");
  } finally {
    guard.leave();
    steps.setSaving(false);
    steps.focusTitle();
  }
}
