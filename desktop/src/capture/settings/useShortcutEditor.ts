import { useEffect, useRef, useState } from "preact/hooks";
import type { TextKey } from "../../../locales/en";
import type { ShortcutState } from "../account";

export interface ShortcutCommands {
  read: () => Promise<ShortcutState>;
  save: (shortcut: string) => Promise<unknown>;
}

export interface ShortcutEditorState {
  value: string;
  busy: boolean;
  error: TextKey | "";
  canSave: boolean;
  record: (text: string) => void;
  save: () => void;
}

/**
 * The editor's value, loaded from the program when shown and again on every locale change
 * (`reloadKey`), and saved back. A load that ends after the editor went away is dropped.
 */
export function useShortcutEditor(
  commands: ShortcutCommands,
  reloadKey: unknown,
  /** `left`: the editor was closed before the save ended. */
  onSaved: (left: boolean) => void,
): ShortcutEditorState {
  const [value, setValue] = useState("");
  const [saved, setSaved] = useState("");
  const [loaded, setLoaded] = useState(false);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<TextKey | "">("");
  const live = useRef(true);
  // Set before the first await, so a second press in the same moment sends nothing.
  const sending = useRef(false);
  const latest = useRef({ commands, onSaved });
  latest.current = { commands, onSaved };

  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);

  useEffect(() => {
    latest.current.commands.read().then(
      (state) => {
        if (!live.current) return;
        setValue(state.shortcut);
        setSaved(state.shortcut);
        if (!state.available) setError("desktop.shortcutFailed");
        setLoaded(true);
      },
      () => {
        if (!live.current) return;
        setError("desktop.shortcutFailed");
        setLoaded(true);
      },
    );
  }, [reloadKey]);

  // A reload while saving must not free the Save button early, so the two are kept apart.
  const busy = !loaded || saving;

  const save = () => {
    if (busy || value === "" || sending.current) return;
    const sent = value;
    sending.current = true;
    setSaving(true);
    setError("");
    latest.current.commands.save(sent).then(
      () => {
        sending.current = false;
        // The program holds the new shortcut now, so the page hears of it even when the
        // editor was closed meanwhile; a view opened since then is not this one.
        if (live.current) {
          setSaved(sent);
          setSaving(false);
        }
        latest.current.onSaved(!live.current);
      },
      () => {
        sending.current = false;
        if (!live.current) return;
        setError("desktop.shortcutFailed");
        setSaving(false);
      },
    );
  };

  return {
    value,
    busy,
    error,
    canSave: !busy && value !== "" && (value !== saved || error !== ""),
    record: (text) => {
      setValue(text);
      setError("");
    },
    save,
  };
}
