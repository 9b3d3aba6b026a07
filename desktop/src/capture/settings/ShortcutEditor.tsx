import "./settings.css";
import { useEffect, useRef } from "preact/hooks";
import { invokeInShell } from "../../bridge/bridge";
import { useLocale } from "../../i18n/LocaleProvider";
import { IS_MAC } from "../../platform";
import type { ShortcutState } from "../account";
import { displayShortcut, leavesRecorder, needsSystemHint, recordShortcut, SuperKeys } from "./shortcut";
import { useShortcutEditor, type ShortcutCommands } from "./useShortcutEditor";

const shellCommands: ShortcutCommands = {
  read: () => invokeInShell<ShortcutState>("capture_shortcut"),
  save: (shortcut) => invokeInShell("set_capture_shortcut", { shortcut }),
};

interface Props {
  /** `left`: the save ended after this editor was closed. */
  onSaved: (left: boolean) => void;
  onCancel: () => void;
  commands?: ShortcutCommands;
}

/** Records a new capture shortcut from the keys pressed in its field and saves it. */
export function ShortcutEditor({ onSaved, onCancel, commands = shellCommands }: Props) {
  const { t, locale } = useLocale();
  const editor = useShortcutEditor(commands, locale, onSaved);
  const field = useRef<HTMLInputElement>(null);
  const saveButton = useRef<HTMLButtonElement>(null);
  const superKeys = useRef(new SuperKeys()).current;

  // A control disabled while saving drops the focus; give it back so the keys keep working.
  useEffect(() => {
    if (editor.busy || (document.activeElement && document.activeElement !== document.body)) return;
    (editor.canSave ? saveButton.current : field.current)?.focus();
  }, [editor.busy]);

  const onKeyDown = (e: KeyboardEvent) => {
    if (leavesRecorder(e)) return;
    e.preventDefault();
    e.stopPropagation();
    const text = recordShortcut(e, superKeys.down);
    superKeys.press(e.code);
    if (text !== null) editor.record(text);
  };

  return (
    <div class="desktop-shortcut-preference">
      <label class="settings-row">
        <span>{t("desktop.shortcut")}</span>
        <input
          ref={field}
          class="desktop-shortcut-field"
          readOnly
          aria-label={t("desktop.shortcut")}
          placeholder={t("desktop.recordShortcut")}
          value={displayShortcut(editor.value, IS_MAC)}
          disabled={editor.busy}
          onKeyDown={onKeyDown}
          onKeyUp={(e) => superKeys.release(e.code)}
          onBlur={() => superKeys.clear()}
        />
      </label>
      <p class="settings-help">{t("desktop.recordShortcut")}</p>
      {needsSystemHint(editor.value, IS_MAC) && (
        <p class="settings-help">{t("desktop.systemShortcutHint")}</p>
      )}
      <div class="desktop-shortcut-actions">
        <button type="button" class="desktop-shortcut-cancel" onClick={onCancel}>
          {t("account.cancel")}
        </button>
        <button
          ref={saveButton}
          type="button"
          class="desktop-shortcut-save"
          disabled={!editor.canSave}
          onClick={editor.save}
        >
          {t("task.save")}
        </button>
      </div>
      {editor.error && (
        <p class="account-error" role="alert">
          {t(editor.error)}
        </p>
      )}
    </div>
  );
}
