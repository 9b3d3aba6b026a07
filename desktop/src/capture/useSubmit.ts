import { useRef, useState } from "preact/hooks";
import { invokeInShell as call } from "../bridge/bridge";
import { buildCaptureTask } from "../task/draft";
import type { CaptureTask } from "../task/schema";
import type { Account } from "./account";
import type { DraftRecognition } from "./recognition";
import type { DraftSlot } from "./stash";
import { submitCapture, SubmitGuard, type SubmitSteps } from "./submit";

interface OnScreen {
  account: Account | null;
  slot: DraftSlot;
  recognition: DraftRecognition;
}

interface Handlers {
  setStatus: SubmitSteps<CaptureTask>["setStatus"];
  /** The capture sent for this user is queued. */
  saved: (userId: string) => void;
  focusTitle: () => void;
}

/** Queues the draft on screen; each step reads what is on screen when it runs. */
export function useSubmit(onScreen: OnScreen, handlers: Handlers) {
  const guard = useRef(new SubmitGuard());
  const [saving, setSaving] = useState(false);
  const latest = useRef(onScreen);
  latest.current = onScreen;

  const submit = () =>
    submitCapture<CaptureTask>(guard.current, {
      userId: () => latest.current.account?.id ?? null,
      build: () => {
        const { slot, recognition } = latest.current;
        const built = buildCaptureTask({
          effective: recognition.effective,
          manualFields: slot.manual,
          durationRecognized: recognition.durationRecognized,
          draftId: slot.draftId,
          nowMs: Date.now(),
        });
        return built.ok ? built.task : null;
      },
      enqueue: (userId, task) => call("enqueue_capture", { userId, task }),
      hide: () => call("hide_capture"),
      setSaving,
      setStatus: handlers.setStatus,
      resetDraft: handlers.saved,
      focusTitle: handlers.focusTitle,
    });

  return { saving, submit };
}
