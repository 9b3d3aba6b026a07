import { describe, expect, it } from "vitest";
import type { Account } from "../../src/capture/account";
import { refreshContext, type RefreshSteps } from "../../src/capture/context";
import { keyAction } from "../../src/capture/keys";
import { afterSave, switchAccount, type DraftState } from "../../src/capture/stash";
import { submitCapture, SubmitGuard, type SubmitSteps } from "../../src/capture/submit";
import { wantedWindowSize } from "../../src/capture/windowSize";
import { draftDefaults } from "../../src/task/draft";

let n = 0;
const ids = () => `id-${++n}`;
const empty: DraftState = { accountId: null, slot: { draft: draftDefaults(), manual: [], draftId: "id-0" }, stash: new Map() };
const typed = (s: DraftState, title: string, manual: ("day" | "time" | "duration")[] = []): DraftState => ({
  ...s, slot: { ...s.slot, draft: { ...s.slot.draft, title }, manual },
});

describe("draft stash", () => {
  it("brings back each account's draft, manual fields and id", () => {
    const a = typed(switchAccount(empty, "A", ids), "for A", ["day"]);
    const aId = a.slot.draftId;
    const freshB = switchAccount(a, "B", ids);
    expect(freshB.slot.draft.title).toBe("");
    expect(freshB.slot.draftId).not.toBe(aId);
    const b = typed(freshB, "for B");
    const backToA = switchAccount(b, "A", ids);
    expect(backToA.slot).toEqual({ draft: { ...draftDefaults(), title: "for A" }, manual: ["day"], draftId: aId });
    expect(switchAccount(backToA, "B", ids).slot.draft.title).toBe("for B");
  });

  it("drops a draft typed while signed out and keeps the same state for the same account", () => {
    const signedOut = typed(empty, "anonymous");
    const a = switchAccount(signedOut, "A", ids);
    expect(a.slot.draft.title).toBe("");
    expect(switchAccount(switchAccount(a, null, ids), null, ids).stash.has("null")).toBe(false);
    expect(switchAccount(a, "A", ids)).toBe(a);
  });

  it("starts a fresh draft after a save for the user the capture was sent for, on screen or put aside", () => {
    const a = typed(switchAccount(empty, "A", ids), "for A");
    const saved = afterSave(a, "A", ids);
    expect(saved.slot.draft.title).toBe("");
    expect(saved.slot.draftId).not.toBe(a.slot.draftId);
    // B came back while A's capture was saving: B's draft stays, A's sent draft is gone.
    const b = typed(switchAccount(typed(switchAccount(a, "B", ids), "for B"), "A", ids), "for A");
    const bBack = switchAccount(b, "B", ids);
    const afterA = afterSave(bBack, "A", ids);
    expect(afterA.slot).toBe(bBack.slot);
    const aAgain = switchAccount(afterA, "A", ids);
    expect(aAgain.slot.draft.title).toBe("");
    expect(aAgain.slot.draftId).not.toBe(b.slot.draftId);
    expect(afterSave(bBack, "C", ids)).toBe(bBack);
  });
});

describe("reading the account", () => {
  const account = (id: string): Account => ({ id, name: id, locale: "en", timezone: "UTC" });

  function run(shown: string | null, read: RefreshSteps["read"]) {
    const log: string[] = [];
    const done = refreshContext({
      read,
      shownAccountId: () => shown,
      setStatus: (k) => log.push(`status ${k}`),
      setShortcutAvailable: (v) => log.push(`shortcut ${v}`),
      showAccount: (a) => log.push(`show ${a?.id ?? null}`),
    });
    return { done, log };
  }

  it("clears the status again only when the account on screen changes", async () => {
    const shortcut = { shortcut: "Alt+Space", available: false };
    const same = run("A", async () => [account("A"), shortcut]);
    expect(await same.done).toBe(true);
    expect(same.log).toEqual(["status ", "shortcut false", "show A"]);
    const other = run("A", async () => [null, shortcut]);
    await other.done;
    expect(other.log).toEqual(["status ", "shortcut false", "status ", "show null"]);
  });

  it("changes nothing but the status when the shell cannot be read", async () => {
    const failed = run("A", () => Promise.reject(new Error("window_failed")));
    expect(await failed.done).toBe(false);
    expect(failed.log).toEqual(["status ", "status desktop.captureFailed"]);
  });
});

function steps(overrides: Partial<SubmitSteps<{ id: string }>> = {}) {
  const log: string[] = [];
  let release: (ok: boolean) => void = () => {};
  const s: SubmitSteps<{ id: string }> = {
    userId: () => "U",
    build: () => ({ id: "T1" }),
    enqueue: (u, t) => {
      log.push(`enqueue ${u} ${t.id}`);
      return new Promise((res, rej) => (release = (ok) => (ok ? res(null) : rej("capture_queue_full"))));
    },
    hide: () => (log.push("hide"), Promise.reject("window_failed")),
    setSaving: (v) => log.push(`saving ${v}`),
    setStatus: (k) => log.push(`status ${k}`),
    resetDraft: (u) => log.push(`reset ${u}`),
    focusTitle: () => log.push("focus"),
    ...overrides,
  };
  return { s, log, release: (ok: boolean) => release(ok) };
}

describe("submit", () => {
  it("sends once for two submits in the same moment, then resets and hides", async () => {
    const guard = new SubmitGuard();
    const { s, log, release } = steps();
    const first = submitCapture(guard, s);
    const second = submitCapture(guard, s);
    release(true);
    await Promise.all([first, second]);
    expect(log).toEqual([
      "saving true", "status ", "enqueue U T1", "reset U", "status desktop.savedLocally", "hide",
      "saving false", "focus",
    ]);
    expect(guard.active).toBe(false);
  });

  it("keeps the draft on failure so a retry sends the same id", async () => {
    const guard = new SubmitGuard();
    const { s, log, release } = steps();
    const first = submitCapture(guard, s);
    release(false);
    await first;
    expect(log).not.toContain("reset U");
    expect(log).toContain("status desktop.captureFailed");
    const retry = submitCapture(guard, s);
    release(true);
    await retry;
    expect(log.filter((l) => l.startsWith("enqueue"))).toEqual(["enqueue U T1", "enqueue U T1"]);
  });

  it("resets the draft of the user the capture was sent for, not of one who came in meanwhile", async () => {
    let user = "U";
    const { s, log, release } = steps({ userId: () => user });
    const done = submitCapture(new SubmitGuard(), s);
    user = "V";
    release(true);
    await done;
    expect(log.filter((l) => l.startsWith("reset"))).toEqual(["reset U"]);
  });

  it("does nothing signed out and shows task.invalid for a record that fails", async () => {
    const guard = new SubmitGuard();
    const out = steps({ userId: () => null });
    await submitCapture(guard, out.s);
    expect(out.log).toEqual([]);
    const invalid = steps({ build: () => null });
    await submitCapture(guard, invalid.s);
    expect(invalid.log).toEqual(["status task.invalid"]);
  });
});

describe("keys", () => {
  const key = (k: string, mods: Partial<Record<"metaKey" | "ctrlKey" | "altKey" | "shiftKey" | "defaultPrevented", boolean>> = {}) => ({
    key: k, metaKey: false, ctrlKey: false, altKey: false, shiftKey: false, defaultPrevented: false, ...mods,
  });
  it.each([
    [key("Escape"), false, false, "escape"],
    [key("Escape"), false, true, null],
    [key("Escape", { defaultPrevented: true }), false, false, null],
    [key("o", { ctrlKey: true }), false, false, "open-planner"],
    [key("O", { ctrlKey: true }), false, false, "open-planner"],
    [key("o", { metaKey: true }), false, false, null],
    [key("o", { metaKey: true }), true, false, "open-planner"],
    [key("o", { ctrlKey: true }), true, false, null],
    [key("o", { ctrlKey: true, shiftKey: true }), false, false, null],
    [key("o", { ctrlKey: true, altKey: true }), false, false, null],
  ])("%j mac=%s picker=%s → %s", (e, mac, picker, expected) => {
    expect(keyAction(e, mac, picker)).toBe(expected);
  });
});

describe("window size", () => {
  it("adds the edge, grows for pickers and skips repeats", () => {
    expect(wantedWindowSize(200.2, 24, false, null)).toEqual({ width: 528, height: 249, h: 249 });
    expect(wantedWindowSize(200.2, 0, false, null)).toEqual({ width: 480, height: 201, h: 201 });
    expect(wantedWindowSize(200, 24, true, null)).toEqual({ width: 528, height: 560, h: 248 });
    expect(wantedWindowSize(200, 24, false, 248)).toBeNull();
    expect(wantedWindowSize(0, 24, false, null)).toBeNull();
  });
});
