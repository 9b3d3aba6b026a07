import { useCallback, useEffect, useRef, useState } from "preact/hooks";
import type { TextKey } from "../../locales/en";
import { invoke, invokeInShell as call, isInsideShell, listen, startDragging } from "../bridge/bridge";
import { useLocale } from "../i18n/LocaleProvider";
import { isLocaleCode } from "../i18n/locales";
import { EDGE, IS_MAC } from "../platform";
import { buildCaptureTask, singleLineTitle, type Draft } from "../task/draft";
import type { CaptureTask } from "../task/schema";
import { offeredLists, type Account, type ShortcutState } from "./account";
import { applyChange } from "./bar/changes";
import { PropertyBar } from "./bar/PropertyBar";
import { CloseIcon, ReturnIcon } from "./icons";
import { IgnoreRecognition } from "./IgnoreRecognition";
import { keepAsText } from "./keepAsText";
import { keyAction } from "./keys";
import { SettingsBack, SettingsButton } from "./settings/SettingsHeader";
import { ShortcutEditor } from "./settings/ShortcutEditor";
import { freshSlot, switchAccount, type DraftState } from "./stash";
import { submitCapture, SubmitGuard } from "./submit";
import { TitleBox } from "./TitleBox";
import { useFocusAfterRender } from "./useFocusAfterRender";
import { useRecognition } from "./useRecognition";
import { useWindowSize } from "./useWindowSize";

const newId = () => crypto.randomUUID();

export function CapturePage() {
  const { t, setLocale } = useLocale();
  const [account, setAccount] = useState<Account | null>(null);
  const [drafts, setDrafts] = useState<DraftState>(() => ({
    accountId: null,
    slot: freshSlot(newId),
    stash: new Map(),
  }));
  const [saving, setSaving] = useState(false);
  const [status, setStatus] = useState<TextKey | "">("");
  const [settingsView, setSettingsView] = useState(false);
  const [shortcutAvailable, setShortcutAvailable] = useState(true);
  const [popoverOpen, setPopoverOpen] = useState(false);
  const [menuOpen, setMenuOpen] = useState(false);

  const guard = useRef(new SubmitGuard());
  const card = useRef<HTMLDivElement>(null);
  const titleRef = useRef<HTMLTextAreaElement>(null);
  const focusTitle = useFocusAfterRender(titleRef);
  const recognition = useRecognition(drafts.slot, account);
  const latest = useRef({ account, drafts, recognition });
  latest.current = { account, drafts, recognition };

  const { draft, manual } = drafts.slot;
  const setDraft = (change: (d: Draft) => Draft) =>
    setDrafts((s) => ({ ...s, slot: { ...s.slot, draft: change(s.slot.draft) } }));

  const refresh = useCallback(
    async (opening: boolean) => {
      if (!isInsideShell()) return;
      setStatus("");
      let context: Account | null;
      let shortcut: ShortcutState;
      try {
        [context, shortcut] = await Promise.all([
          invoke<Account | null>("capture_context"),
          invoke<ShortcutState>("capture_shortcut"),
        ]);
      } catch {
        setStatus("desktop.captureFailed");
        return;
      }
      setShortcutAvailable(shortcut.available);
      const nextId = context?.id ?? null;
      if (latest.current.drafts.accountId !== nextId) setStatus("");
      setDrafts((s) => switchAccount(s, nextId, newId));
      setAccount(context);
      if (context && isLocaleCode(context.locale)) setLocale(context.locale);
      if (opening) {
        setSettingsView(false);
        requestAnimationFrame(() => titleRef.current?.focus());
      }
    },
    [setLocale],
  );

  useEffect(() => {
    void refresh(true);
    if (!isInsideShell()) return;
    let gone = false;
    const releases: Array<() => void> = [];
    const keep = (release: () => void) => (gone ? release() : releases.push(release));
    void listen("capture-opened", () => void refresh(true)).then(keep);
    void listen("capture-account-changed", () => void refresh(false)).then(keep);
    return () => {
      gone = true;
      releases.forEach((release) => release());
    };
  }, [refresh]);

  useWindowSize(card, EDGE, popoverOpen || menuOpen);

  const submit = () =>
    submitCapture<CaptureTask>(guard.current, {
      userId: () => latest.current.account?.id ?? null,
      build: () => {
        const { slot } = latest.current.drafts;
        const { effective, durationRecognized } = latest.current.recognition;
        const built = buildCaptureTask({
          effective,
          manualFields: slot.manual,
          durationRecognized,
          draftId: slot.draftId,
          nowMs: Date.now(),
        });
        return built.ok ? built.task : null;
      },
      enqueue: (userId, task) => call("enqueue_capture", { userId, task }),
      hide: () => call("hide_capture"),
      setSaving,
      setStatus,
      resetDraft: () => {
        const userId = latest.current.account?.id ?? null;
        // A refresh during the save may have brought another account's draft.
        setDrafts((s) => (s.accountId === userId ? { ...s, slot: freshSlot(newId) } : s));
      },
      focusTitle,
    });

  const openPlanner = async () => {
    if (!isInsideShell()) return;
    try {
      await call("show_planner");
      await call("hide_capture");
    } catch {
      setStatus("desktop.captureFailed");
    }
  };

  const onKeyDown = (e: KeyboardEvent) => {
    const action = keyAction(e, IS_MAC, popoverOpen || menuOpen);
    if (action === "escape") {
      e.preventDefault();
      if (settingsView) setSettingsView(false);
      else void call("hide_capture").catch(() => undefined);
    } else if (action === "open-planner") {
      e.preventDefault();
      void openPlanner();
    }
  };

  const onHeaderMouseDown = (e: MouseEvent) => {
    if (e.button !== 0) return;
    if ((e.target as Element | null)?.closest("button")) return;
    e.preventDefault();
    if (!isInsideShell()) return;
    startDragging().catch(() => setStatus("desktop.dragFailed"));
  };

  const statusText = status ? t(status) : account ? "" : t("desktop.signInFirst");
  const canSubmit = !saving && account !== null && draft.title.trim() !== "";

  return (
    <div class="desktop-capture" ref={card} onKeyDown={onKeyDown}>
      <header class="desktop-capture-header" onMouseDown={onHeaderMouseDown}>
        {settingsView ? (
          <SettingsBack onBack={() => setSettingsView(false)} />
        ) : (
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
        )}
        <div class="desktop-capture-actions">
          {!settingsView && (
            <SettingsButton
              onOpen={() => {
                setStatus("");
                setSettingsView(true);
              }}
            />
          )}
          <span class="desktop-key" aria-hidden="true">
            esc
          </span>
          <button
            type="button"
            class="desktop-capture-close"
            aria-label={t("common.close")}
            title={`${t("common.close")} · Esc`}
            onClick={() => void call("hide_capture").catch(() => undefined)}
          >
            <CloseIcon />
          </button>
        </div>
      </header>

      {settingsView ? (
        <div class="desktop-shortcut-settings">
          <ShortcutEditor
            onSaved={() => {
              setShortcutAvailable(true);
              setSettingsView(false);
            }}
            onCancel={() => setSettingsView(false)}
          />
        </div>
      ) : (
        <form
          class="desktop-capture-form"
          onSubmit={(e) => {
            e.preventDefault();
            void submit();
          }}
        >
          <fieldset class="desktop-capture-body" disabled={saving}>
            <TitleBox
              title={draft.title}
              recognized={recognition.spans}
              textareaRef={titleRef}
              onTitle={(value) => {
                setStatus("");
                setDraft((d) => ({ ...d, title: singleLineTitle(value) }));
              }}
              onEnter={() => void submit()}
            />
            <textarea
              class="composer-description"
              aria-label={t("task.description")}
              placeholder={t("task.descriptionPlaceholder")}
              rows={1}
              maxLength={20000}
              value={draft.notes}
              onInput={(e) => {
                const notes = e.currentTarget.value;
                setDraft((d) => ({ ...d, notes }));
              }}
            />
            <PropertyBar
              value={recognition.effective}
              today={recognition.today}
              durationChosen={manual.includes("duration")}
              recognized={recognition.recognized}
              recognitionSlot={(field, close) => (
                <IgnoreRecognition
                  text={recognition.recognized[field] ?? ""}
                  onIgnore={() => {
                    setDrafts((s) => ({ ...s, slot: keepAsText(s.slot, field) }));
                    close();
                  }}
                />
              )}
              lists={offeredLists(account)}
              onChange={(change) => setDrafts((s) => ({ ...s, slot: applyChange(s.slot, change) }))}
              onOpen={({ popover, menu }) => {
                setPopoverOpen(popover);
                setMenuOpen(menu);
              }}
            />
          </fieldset>
          <p class="desktop-capture-status" role="status">
            {statusText}
          </p>
          <footer class="desktop-capture-footer">
            <button type="button" class="desktop-planner-link" onClick={() => void openPlanner()}>
              {t("desktop.openPlanner")}
              <span class="desktop-key" aria-hidden="true">
                {IS_MAC ? "⌘O" : "Ctrl O"}
              </span>
            </button>
            <button type="submit" class="desktop-save" disabled={!canSubmit}>
              {t("task.add")}
              <ReturnIcon />
            </button>
          </footer>
        </form>
      )}

      {!shortcutAvailable && (
        <p class="desktop-capture-status desktop-capture-alert" role="alert">
          {t("desktop.shortcutFailed")}
        </p>
      )}
    </div>
  );
}

