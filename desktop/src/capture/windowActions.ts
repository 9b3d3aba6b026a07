// What the capture window asks of the shell besides the draft itself.
import { invokeInShell as call, isInsideShell, startDragging } from "../bridge/bridge";

/** A refused hide leaves the window as it is, with nothing to tell. */
export function hideCapture(): void {
  void call("hide_capture").catch(() => undefined);
}

/** The planner window comes up, then this one goes; `failed` when either step is refused. */
export async function openPlanner(failed: () => void): Promise<void> {
  if (!isInsideShell()) return;
  try {
    await call("show_planner");
    await call("hide_capture");
  } catch {
    failed();
  }
}

/** A press with the main button on the header, not on one of its buttons, moves the window. */
export function dragFromHeader(e: MouseEvent, failed: () => void): void {
  if (e.button !== 0) return;
  if ((e.target as Element | null)?.closest("button")) return;
  e.preventDefault();
  if (!isInsideShell()) return;
  startDragging().catch(failed);
}
