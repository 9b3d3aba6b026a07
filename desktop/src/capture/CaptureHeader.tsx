import { useLocale } from "../i18n/LocaleProvider";
import { CloseIcon } from "./icons";
import { SettingsBack, SettingsButton } from "./settings/SettingsHeader";
import { dragFromHeader, hideCapture } from "./windowActions";

interface Props {
  settingsView: boolean;
  onSettings: (open: boolean) => void;
  onDragFailed: () => void;
}

function BrandLogo() {
  const { t } = useLocale();
  return (
    <div class="brand-logo">
      <img
        src="/tolvane-mascot.png"
        srcset="/tolvane-mascot.png 256w, /tolvane-mascot@2x.png 512w"
        sizes="21px"
        width={21}
        height={21}
        alt={t("mascot.label")}
        draggable={false}
      />
      <span class="brand-word">
        tolvane<span class="brand-dot">.</span>
      </span>
    </div>
  );
}

/** The card's header: the window is dragged by it; it leads into and out of the settings. */
export function CaptureHeader({ settingsView, onSettings, onDragFailed }: Props) {
  const { t } = useLocale();
  return (
    <header class="desktop-capture-header" onMouseDown={(e) => dragFromHeader(e, onDragFailed)}>
      {settingsView ? <SettingsBack onBack={() => onSettings(false)} /> : <BrandLogo />}
      <div class="desktop-capture-actions">
        {!settingsView && <SettingsButton onOpen={() => onSettings(true)} />}
        <span class="desktop-key" aria-hidden="true">
          esc
        </span>
        <button
          type="button"
          class="desktop-capture-close"
          aria-label={t("common.close")}
          title={`${t("common.close")} · Esc`}
          onClick={hideCapture}
        >
          <CloseIcon />
        </button>
      </div>
    </header>
  );
}
