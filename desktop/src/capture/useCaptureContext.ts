import { useCallback, useEffect, useRef, useState } from "preact/hooks";
import { invoke, isInsideShell, listen } from "../bridge/bridge";
import { useLocale } from "../i18n/LocaleProvider";
import { isLocaleCode } from "../i18n/locales";
import type { Account, ShortcutState } from "./account";
import { refreshContext, type RefreshSteps } from "./context";

interface ContextHandlers {
  setStatus: RefreshSteps["setStatus"];
  /** The account on screen changed to this one (or none). */
  switchAccount: (accountId: string | null) => void;
  /** Read after the window was opened. */
  opened: () => void;
}

function sameAccount(a: Account | null, b: Account | null): boolean {
  return a === b || (a !== null && b !== null && JSON.stringify(a) === JSON.stringify(b));
}

/** The account and shortcut state, read when the window opens and when the account changes. */
export function useCaptureContext(handlers: ContextHandlers) {
  const { setLocale } = useLocale();
  const [account, setAccount] = useState<Account | null>(null);
  const [shortcutAvailable, setShortcutAvailable] = useState(true);
  const latest = useRef({ account, handlers });
  latest.current = { account, handlers };

  const refresh = useCallback(
    async (opening: boolean) => {
      if (!isInsideShell()) return;
      const shown = await refreshContext({
        read: () =>
          Promise.all([invoke<Account | null>("capture_context"), invoke<ShortcutState>("capture_shortcut")]),
        shownAccountId: () => latest.current.account?.id ?? null,
        setStatus: (key) => latest.current.handlers.setStatus(key),
        setShortcutAvailable,
        showAccount: (context) => {
          latest.current.handlers.switchAccount(context?.id ?? null);
          // The same account read again keeps its object, so an opening re-renders nothing.
          setAccount((shown) => (sameAccount(shown, context) ? shown : context));
          if (context && isLocaleCode(context.locale)) setLocale(context.locale);
        },
      });
      if (shown && opening) latest.current.handlers.opened();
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

  return { account, shortcutAvailable, setShortcutAvailable };
}
