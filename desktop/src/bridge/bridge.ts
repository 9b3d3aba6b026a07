// The shell's page-side bridge: the shell adds window.__TOLVANE_BRIDGE__ to every page
// before the page's own scripts run. Opened in an ordinary browser, the object is absent.

export interface ShellEvent {
  event: string;
  payload: unknown;
}

export interface ShellBridge {
  label: string;
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (e: ShellEvent) => void): Promise<() => void>;
}

declare global {
  interface Window {
    __TOLVANE_BRIDGE__?: ShellBridge;
  }
}

function bridge(): ShellBridge | undefined {
  return typeof window === "undefined" ? undefined : window.__TOLVANE_BRIDGE__;
}

export function isInsideShell(): boolean {
  return bridge() !== undefined;
}

/** Calls a command; rejects with the command's error text, or when not inside the shell. */
export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const b = bridge();
  if (!b) return Promise.reject(new Error("not inside the shell"));
  return b.invoke(cmd, args) as Promise<T>;
}

/** Calls a command inside the shell; outside it nothing is called and the promise rejects. */
export function invokeInShell<T = unknown>(cmd: string, args?: Record<string, unknown>): Promise<T> {
  return isInsideShell() ? invoke<T>(cmd, args) : Promise.reject(new Error("outside the shell"));
}

export function listen(event: string, handler: (e: ShellEvent) => void): Promise<() => void> {
  const b = bridge();
  if (!b) return Promise.resolve(() => {});
  return b.listen(event, handler);
}

/** Sets the page's own window size in logical pixels. */
export function setWindowSize(width: number, height: number): Promise<unknown> {
  return invoke("plugin:window|set_size", { width, height });
}

export function startDragging(): Promise<unknown> {
  return invoke("plugin:window|start_dragging", {});
}
