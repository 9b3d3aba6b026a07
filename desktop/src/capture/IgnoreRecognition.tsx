import { useLocale } from "../i18n/LocaleProvider";

interface Props {
  /** The title's own words that were recognised. */
  text: string;
  onIgnore: () => void;
}

/** Heads a recognised field's popover: keeps those words in the title as typed. */
export function IgnoreRecognition({ text, onIgnore }: Props) {
  const { t } = useLocale();
  return (
    <button type="button" class="property-ignore-recognition" onClick={onIgnore}>
      {t("capture.ignore", { value: text })}
    </button>
  );
}
