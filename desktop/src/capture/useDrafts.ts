import { useState } from "preact/hooks";
import type { Draft, ManualField } from "../task/draft";
import { applyChange, type Change } from "./bar/changes";
import { keepAsText } from "./keepAsText";
import { afterSave, freshSlot, switchAccount, type DraftSlot, type DraftState } from "./stash";

const newId = () => crypto.randomUUID();

interface Drafts {
  state: DraftState;
  setDraft: (change: (d: Draft) => Draft) => void;
  /** Merges a property bar change. */
  applyChange: (change: Change) => void;
  /** Keeps the field's recognised words as plain title text. */
  keepAsText: (field: ManualField) => void;
  switchAccount: (accountId: string | null) => void;
  afterSave: (userId: string) => void;
}

/** The draft on screen and the ones put aside per account. */
export function useDrafts(): Drafts {
  const [state, setState] = useState<DraftState>(() => ({
    accountId: null,
    slot: freshSlot(newId),
    stash: new Map(),
  }));
  const updateSlot = (change: (slot: DraftSlot) => DraftSlot) =>
    setState((s) => ({ ...s, slot: change(s.slot) }));
  return {
    state,
    setDraft: (change) => updateSlot((slot) => ({ ...slot, draft: change(slot.draft) })),
    applyChange: (change) => updateSlot((slot) => applyChange(slot, change)),
    keepAsText: (field) => updateSlot((slot) => keepAsText(slot, field)),
    switchAccount: (accountId) => setState((s) => switchAccount(s, accountId, newId)),
    afterSave: (userId) => setState((s) => afterSave(s, userId, newId)),
  };
}
