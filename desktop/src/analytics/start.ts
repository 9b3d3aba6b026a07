import posthog from "posthog-js";
import { analyticsConfig, shouldStart, type AnalyticsBuildSettings } from "./settings";

const settings: AnalyticsBuildSettings = {
  key: import.meta.env.VITE_ANALYTICS_KEY ?? "",
  host: import.meta.env.VITE_ANALYTICS_HOST ?? "",
  uiHost: import.meta.env.VITE_ANALYTICS_UI_HOST ?? "",
};

/** Starts the client when the build was given a project key and an ingestion address. */
export function startAnalytics(): void {
  if (!shouldStart(settings)) return;
  posthog.init(settings.key, analyticsConfig(settings, () => location.href));
}
