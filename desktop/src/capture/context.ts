// Reading what the shell reports about the account and the shortcut, kept apart from the view
// so the order of its status changes can be tested.
import type { Account, ShortcutState } from "./account";

export interface RefreshSteps {
  read(): Promise<[Account | null, ShortcutState]>;
  /** The account whose draft is on screen. */
  shownAccountId(): string | null;
  setStatus(key: "" | "desktop.captureFailed"): void;
  setShortcutAvailable(available: boolean): void;
  /** Brings in the account's draft and language. */
  showAccount(account: Account | null): void;
}

/** False when the shell could not be read; nothing on screen changes then but the status. */
export async function refreshContext(steps: RefreshSteps): Promise<boolean> {
  steps.setStatus("");
  let context: Account | null;
  let shortcut: ShortcutState;
  try {
    [context, shortcut] = await steps.read();
  } catch {
    steps.setStatus("desktop.captureFailed");
    return false;
  }
  steps.setShortcutAvailable(shortcut.available);
  // A status set while reading (a save's) belongs to the account it was set for.
  if (steps.shownAccountId() !== (context?.id ?? null)) steps.setStatus("");
  steps.showAccount(context);
  return true;
}
