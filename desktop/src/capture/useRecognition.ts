import { useEffect } from "preact/hooks";
import { useLocale } from "../i18n/LocaleProvider";
import { warmRecognition } from "../recognition";
import type { Account } from "./account";
import { recognizeDraft, type DraftRecognition } from "./recognition";
import type { DraftSlot } from "./stash";

/** Recognised anew on every draw, so today and the title are always current. */
export function useRecognition(slot: DraftSlot, account: Account | null): DraftRecognition {
  const { locale } = useLocale();
  // While the window still waits hidden, not on the first keystroke.
  useEffect(() => warmRecognition(locale), [locale]);
  return recognizeDraft(slot.draft, slot.manual, locale, account?.timezone);
}
