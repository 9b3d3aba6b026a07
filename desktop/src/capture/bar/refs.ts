import type { Ref } from "preact";

/** Hands an element to a callback or object ref given by the parent. */
export function assignRef<T>(ref: Ref<T> | undefined, el: T | null): void {
  if (typeof ref === "function") ref(el);
  else if (ref) ref.current = el;
}
