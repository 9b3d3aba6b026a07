import { useRef, useState } from "preact/hooks";
import type { TextKey } from "../../locales/en";
import { useLocale } from "../i18n/LocaleProvider";
import { EDGE, IS_MAC } from "../platform";
import { singleLineTitle } from "../task/draft";
import { trimWhiteSpace } from "../task/text";
import { offeredLists } from "./account";
import { CaptureForm } from "./CaptureForm";
import { CaptureHeader } from "./CaptureHeader";
import { keyAction } from "./keys";
import { ShortcutEditor } from "./settings/ShortcutEditor";
import { useCaptureContext } from "./useCaptureContext";
import { useDrafts } from "./useDrafts";
import { useFocusAfterRender } from "./useFocusAfterRender";
import { useRecognition } from "./useRecognition";
import { useSubmit } from "./useSubmit";
import { useWindowSize } from "./useWindowSize";
import { hideCapture, openPlanner } from "./windowActions";

export function CapturePage() {
  const { t } = useLocale();
  const drafts = useDrafts();
  const [status, setStatus] = useState<TextKey | "">("");
  const [settingsView, setSettingsView] = useState(false);
  const [pickerOpen, setPickerOpen] = useState(false);
  const [openings, setOpenings] = useState(0);

  const card = useRef<HTMLDivElement>(null);
  const openingCount = useRef(0);
  const titleRef = useRef<HTMLTextAreaElement>(null);
  const focusTitle = useFocusAfterRender(titleRef);
  const { account, shortcutAvailable, setShortcutAvailable } = useCaptureContext({
    setStatus,
    switchAccount: drafts.switchAccount,
    opened: () => {
      setSettingsView(false);
      // Only an open popover needs the bar to start over; otherwise an opening re-renders nothing.
      if (pickerOpen) setOpenings((n) => n + 1);
      // Coming back from hidden, WebKit serves an animation frame that nothing else asked for
      // a frame or two late; a style change of the title box (no children to restyle) asks for
      // the frame at once.
      titleRef.current?.style.setProperty("--opening", String(++openingCount.current));
      requestAnimationFrame(() => titleRef.current?.focus());
    },
  });
  const { slot } = drafts.state;
  const recognition = useRecognition(slot, account);
  const { saving, submit } = useSubmit(
    { account, slot, recognition },
    { setStatus, saved: drafts.afterSave, focusTitle },
  );
  useWindowSize(card, EDGE, pickerOpen);

  const planner = () => void openPlanner(() => setStatus("desktop.captureFailed"));

  const onKeyDown = (e: KeyboardEvent) => {
    const action = keyAction(e, IS_MAC, pickerOpen);
    if (action === "escape") {
      e.preventDefault();
      if (settingsView) setSettingsView(false);
      else hideCapture();
    } else if (action === "open-planner") {
      e.preventDefault();
      planner();
    }
  };

  const statusText = status ? t(status) : account ? "" : t("desktop.signInFirst");
  const canSubmit = !saving && account !== null && trimWhiteSpace(slot.draft.title) !== "";

  return (
    <div class="desktop-capture" ref={card} onKeyDown={onKeyDown}>
      <CaptureHeader
        settingsView={settingsView}
        onSettings={(open) => {
          if (open) setStatus("");
          setSettingsView(open);
        }}
        onDragFailed={() => setStatus("desktop.dragFailed")}
      />

      {settingsView ? (
        <div class="desktop-shortcut-settings">
          <ShortcutEditor
            onSaved={(left) => {
              setShortcutAvailable(true);
              // A save that ends after its view was left must not close a view opened since.
              if (!left) setSettingsView(false);
            }}
            onCancel={() => setSettingsView(false)}
          />
        </div>
      ) : (
        <CaptureForm
          draft={slot.draft}
          manual={slot.manual}
          recognition={recognition}
          lists={offeredLists(account)}
          saving={saving}
          canSubmit={canSubmit}
          statusText={statusText}
          titleRef={titleRef}
          onTitle={(value) => {
            setStatus("");
            drafts.setDraft((d) => ({ ...d, title: singleLineTitle(value) }));
          }}
          onNotes={(notes) => drafts.setDraft((d) => ({ ...d, notes }))}
          onChange={drafts.applyChange}
          onKeepAsText={drafts.keepAsText}
          onPickerOpen={setPickerOpen}
          opening={openings}
          onSubmit={() => void submit()}
          onOpenPlanner={planner}
        />
      )}

      {!shortcutAvailable && (
        <p class="desktop-capture-status desktop-capture-alert" role="alert">
          {t("desktop.shortcutFailed")}
        </p>
      )}
    </div>
  );
}
