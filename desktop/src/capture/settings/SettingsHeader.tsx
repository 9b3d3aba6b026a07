import { useEffect, useRef } from "preact/hooks";
import { useLocale } from "../../i18n/LocaleProvider";
import { ChevronLeftIcon, SlidersIcon } from "../icons";

/** The header button that opens the shortcut settings. */
export function SettingsButton({ onOpen }: { onOpen: () => void }) {
  const { t } = useLocale();
  return (
    <button
      type="button"
      class="desktop-capture-settings"
      aria-label={t("desktop.shortcut")}
      title={t("desktop.shortcut")}
      onClick={onOpen}
    >
      <SlidersIcon />
    </button>
  );
}

/**
 * Back button and title of the settings view. It takes the focus when the view opens: the
 * button that opened the view is gone, and keys must keep reaching the card.
 */
export function SettingsBack({ onBack }: { onBack: () => void }) {
  const { t } = useLocale();
  const back = useRef<HTMLButtonElement>(null);
  useEffect(() => back.current?.focus(), []);
  return (
    <div class="desktop-capture-back">
      <button type="button" ref={back} aria-label={t("common.back")} onClick={onBack}>
        <ChevronLeftIcon />
      </button>
      <span>{t("settings.title")}</span>
    </div>
  );
}
