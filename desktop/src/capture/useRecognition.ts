import { useLocale } from "../i18n/LocaleProvider";
import type { Account } from "./account";
import { recognizeDraft, type DraftRecognition } from "./recognition";
import type { DraftSlot } from "./stash";

/** Recognised anew on every draw, so today and the title are always current. */
export function useRecognition(slot: DraftSlot, account: Account | null): DraftRecognition {
  const { locale } = useLocale();
  return recognizeDraft(slot.draft, slot.manual, locale, account?.timezone);
}
