import type { ManualField } from "../task/draft";

/** The field joins the manual set, so the title no longer sets it and its words stay. */
export function keepAsText<S extends { manual: ManualField[] }>(slot: S, field: ManualField): S {
  return slot.manual.includes(field) ? slot : { ...slot, manual: [...slot.manual, field] };
}
