import { analyticsConfig, shouldStart, type AnalyticsBuildSettings } from "./settings";

const settings: AnalyticsBuildSettings = {
  key: import.meta.env.VITE_ANALYTICS_KEY ?? "",
  host: import.meta.env.VITE_ANALYTICS_HOST ?? "",
  uiHost: import.meta.env.VITE_ANALYTICS_UI_HOST ?? "",
};

/** Starts the client when the build was given a project key and an ingestion address. */
export function startAnalytics(): void {
  // The client is the page's largest module, and merely loading it holds about 7 MiB in the
  // page's process. Loaded only where it starts; the first test is on the build's own texts, so
  // a build without an analytics service leaves the client out of the page altogether.
  if (!import.meta.env.VITE_ANALYTICS_KEY || !import.meta.env.VITE_ANALYTICS_HOST) return;
  if (!shouldStart(settings)) return;
  void import("posthog-js").then(({ default: posthog }) =>
    posthog.init(settings.key, analyticsConfig(settings, () => location.href)),
  );
}
