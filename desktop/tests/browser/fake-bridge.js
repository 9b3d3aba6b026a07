// A stand-in for the shell's bridge, added to the page before its scripts. The test sets
// window.__fakeSetup first: { account, available, enqueueFailures, enqueueDelayMs }.
(() => {
  const setup = window.__fakeSetup || { account: null };
  const state = { setup, calls: [], listeners: {}, failures: setup.enqueueFailures || 0 };
  const answer = (cmd) => {
    switch (cmd) {
      case "capture_context":
        return Promise.resolve(state.setup.account);
      case "capture_shortcut":
        return Promise.resolve({
          shortcut: "Control+Shift+A",
          available: state.setup.available !== false,
        });
      case "enqueue_capture":
        return new Promise((resolve, reject) =>
          setTimeout(() => {
            if (state.failures > 0) {
              state.failures -= 1;
              reject("capture_queue_full");
            } else resolve(null);
          }, state.setup.enqueueDelayMs || 0),
        );
      default:
        return Promise.resolve(null);
    }
  };
  window.__fake = state;
  window.__fakeEmit = (event) =>
    (state.listeners[event] || []).forEach((h) => h({ event, payload: null }));
  window.__TOLVANE_BRIDGE__ = {
    label: "capture",
    invoke(cmd, args = {}) {
      state.calls.push({ cmd, args: JSON.parse(JSON.stringify(args)) });
      return answer(cmd);
    },
    listen(event, handler) {
      (state.listeners[event] = state.listeners[event] || []).push(handler);
      return Promise.resolve(() => {
        state.listeners[event] = state.listeners[event].filter((h) => h !== handler);
      });
    },
  };
})();
