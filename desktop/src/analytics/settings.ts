// The analytics client's settings; the client only starts with both a key and an address.
import type { PostHogConfig } from "posthog-js";
import { filterProperties, filterQuery } from "./filters";

// The title's highlight layer repeats the typed title as page text, so it is masked like
// the inputs themselves.
export const MASK_TEXT_SELECTOR =
  ".assistant-conversation, .assistant-caption, .composer-title-highlights";
const BLOCK_SELECTOR = 'input[type="hidden"], input[type="file"]';

export interface AnalyticsBuildSettings {
  key: string;
  host: string;
  uiHost: string;
}

export function analyticsConfig(
  settings: AnalyticsBuildSettings,
  pageAddress: () => string,
): Partial<PostHogConfig> {
  return {
    api_host: settings.host,
    ui_host: settings.uiHost || null,
    defaults: "2026-05-30",
    autocapture: true,
    capture_pageview: "history_change",
    capture_pageleave: true,
    capture_dead_clicks: true,
    capture_heatmaps: true,
    disable_session_recording: false,
    session_recording: {
      maskAllInputs: true,
      maskTextSelector: MASK_TEXT_SELECTOR,
      blockSelector: BLOCK_SELECTOR,
      recordHeaders: false,
      recordBody: false,
      maskCapturedNetworkRequestFn: (request) => ({
        ...request,
        name: filterQuery(request.name, pageAddress()),
      }),
    },
    capture_performance: { web_vitals: true },
    logs: { serviceName: "tolvane-web", environment: "production" },
    capture_exceptions: {
      capture_unhandled_errors: true,
      capture_unhandled_rejections: true,
      capture_console_errors: false,
    },
    before_send: (event) => {
      if (event?.properties) event.properties = filterProperties(event.properties, pageAddress());
      return event;
    },
    loaded: (client) => {
      client.register({ app_name: "tolvane", environment: "production" });
    },
  };
}

export function shouldStart(settings: AnalyticsBuildSettings): boolean {
  return settings.key !== "" && settings.host !== "";
}
