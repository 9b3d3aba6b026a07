import { useLayoutEffect, useState, type MutableRef } from "preact/hooks";

/**
 * A function that focuses the element once the render it causes is in the document: an
 * element in a fieldset that the same update enables again cannot take the focus before.
 */
export function useFocusAfterRender(ref: MutableRef<HTMLElement | null>): () => void {
  const [asked, setAsked] = useState(0);
  useLayoutEffect(() => {
    if (asked > 0) ref.current?.focus();
  }, [asked]);
  return () => setAsked((n) => n + 1);
}
