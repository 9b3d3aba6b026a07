import { render } from "preact";
import { startAnalytics } from "./analytics/start";
import { CapturePage } from "./capture/CapturePage";
import { LocaleProvider } from "./i18n/LocaleProvider";
import { markNativeEdge } from "./platform";
import "./styles.css";

startAnalytics();
markNativeEdge();

const root = document.getElementById("root");
if (root) {
  render(
    <LocaleProvider>
      <CapturePage />
    </LocaleProvider>,
    root,
  );
}
