// A stand-in for the shell's bridge, added to the page before its scripts. The test sets
// window.__fakeSetup first: { account, available, enqueueFailures, enqueueDelayMs, shortcut,
// shortcutFails, shortcutDelayMs, refuse (texts set_capture_shortcut refuses), setDelayMs, hold
// (names of the commands that answer only at window.__fakeRelease(), instead of after their
// delay) }.
(() => {
  const setup = window.__fakeSetup || { account: null };
  const state = {
    setup,
    calls: [],
    listeners: {},
    failures: setup.enqueueFailures || 0,
    shortcut: setup.shortcut || "Control+Shift+A",
    held: [],
  };
  const later = (cmd, ms, settle) =>
    new Promise((resolve, reject) => {
      const run = () => settle(resolve, reject);
      if ((state.setup.hold || []).includes(cmd)) state.held.push(run);
      else setTimeout(run, ms || 0);
    });
  const answer = (cmd, args) => {
    switch (cmd) {
      case "capture_context":
        return Promise.resolve(state.setup.account);
      case "capture_shortcut":
        return later(cmd, state.setup.shortcutDelayMs, (resolve, reject) =>
          state.setup.shortcutFails
            ? reject("capture_busy")
            : resolve({ shortcut: state.shortcut, available: state.setup.available !== false }),
        );
      case "set_capture_shortcut":
        return later(cmd, state.setup.setDelayMs, (resolve, reject) => {
          if ((state.setup.refuse || []).includes(args.shortcut)) return reject("shortcut_unavailable");
          state.shortcut = args.shortcut;
          state.setup.available = true;
          resolve(null);
        });
      case "enqueue_capture":
        return later(cmd, state.setup.enqueueDelayMs, (resolve, reject) => {
          if (state.failures > 0) {
            state.failures -= 1;
            reject("capture_queue_full");
          } else resolve(null);
        });
      default:
        return Promise.resolve(null);
    }
  };
  window.__fake = state;
  window.__fakeRelease = () => state.held.splice(0).forEach((settle) => settle());
  window.__fakeEmit = (event) =>
    (state.listeners[event] || []).forEach((h) => h({ event, payload: null }));
  window.__TOLVANE_BRIDGE__ = {
    label: "capture",
    invoke(cmd, args = {}) {
      state.calls.push({ cmd, args: JSON.parse(JSON.stringify(args)) });
      return answer(cmd, args);
    },
    listen(event, handler) {
      (state.listeners[event] = state.listeners[event] || []).push(handler);
      return Promise.resolve(() => {
        state.listeners[event] = state.listeners[event].filter((h) => h !== handler);
      });
    },
  };
})();
