// Drafts kept per account: a draft put aside when another account (or none) comes in
// returns when that account does.
import { draftDefaults, type Draft, type ManualField } from "../task/draft";

export interface DraftSlot {
  draft: Draft;
  manual: ManualField[];
  draftId: string;
}

export interface DraftState {
  accountId: string | null;
  slot: DraftSlot;
  stash: ReadonlyMap<string, DraftSlot>;
}

export function freshSlot(newId: () => string): DraftSlot {
  return { draft: draftDefaults(), manual: [], draftId: newId() };
}

/**
 * The state after `nextId` became the account on screen; the same state object when the
 * account did not change. A draft typed while signed out is not kept.
 */
export function switchAccount(
  state: DraftState,
  nextId: string | null,
  newId: () => string,
): DraftState {
  if (state.accountId === nextId) return state;
  const stash = new Map(state.stash);
  if (state.accountId !== null) stash.set(state.accountId, state.slot);
  const kept = nextId === null ? undefined : stash.get(nextId);
  return { accountId: nextId, slot: kept ?? freshSlot(newId), stash };
}

/**
 * A fresh draft for `userId` once the capture sent for that user is queued. A refresh during
 * the save may have put that draft aside for another account's, which stays on screen.
 */
export function afterSave(state: DraftState, userId: string, newId: () => string): DraftState {
  if (state.accountId === userId) return { ...state, slot: freshSlot(newId) };
  if (!state.stash.has(userId)) return state;
  const stash = new Map(state.stash);
  stash.delete(userId);
  return { ...state, stash };
}
