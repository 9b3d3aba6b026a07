// What the bridge's page scripts expect around them, for the type check only: the values the
// program fills in before a script is injected, and what WebKit and the bridge put on window.

// Replaced by JSON strings (Bridge::page_scripts).
declare const __TOLVANE_KEY__: string;
declare const __TOLVANE_LABEL__: string;
declare const __TOLVANE_HANDLER__: string;
// Replaced by "false"; "true" is the switch for one other operating system.
declare const __TEMPLATE_windows__: boolean;

interface Window {
  __TOLVANE_BRIDGE__?: {
    // The answer's shape depends on the command.
    invoke(cmd: string, args?: unknown): Promise<any>;
    [member: string]: unknown;
  };
  webkit?: {
    messageHandlers?: Record<string, { postMessage(message: unknown): Promise<unknown> }>;
  };
}
