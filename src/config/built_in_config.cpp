/*
 * Builds the compiled-in configuration record: the two window descriptions, identity and package
 * data, the content-security policy text, the capabilities, build and bundle paths and the
 * deep-link service settings. Constants that must parse go through their parsers, and a failure
 * calls fault.
 */
#include "config/built_in_config.h"

#include "build_settings.h"
#include "config/csp_directives.h"
#include "config/semver.h"
#include "config/window_labels.h"
#include "support/fault.h"
#include "support/url/url.h"

namespace tolvane {
namespace {

WindowDescription planner_window_description() {
    WindowDescription w;
    w.label = kPlannerLabel;
    // The planner page is the planner origin plus "/app"; parsing and then serialising stores the
    // URL in its normalised form.
    std::string address = std::string(build_settings::kPlannerOrigin) + "/app";
    auto url = parse_url(address);
    if (!url) fault("the planner page address `" + address + "` does not parse: " + url.error());
    w.url = WindowPage{true, serialize_url(*url)};
    w.title = "Tolvane";
    w.width = 1180;
    w.height = 800;
    w.min_width = 720;
    w.min_height = 520;
    w.create = false;
    w.visible = true;
    w.resizable = true;
    w.decorations = true;
    w.shadow = true;
    w.always_on_top = false;
    w.skip_taskbar = false;
    w.title_bar_style = TitleBarStyle::Overlay;
    w.hidden_title = true;
    return w;
}

WindowDescription capture_window_description() {
    WindowDescription w;
    w.label = kCaptureLabel;
    w.url = WindowPage{false, "desktop/index.html"};
    w.title = "Tolvane \u00B7 Quick capture";
    w.width = 528;
    w.height = 300;
    w.create = true;
    w.visible = false;
    w.resizable = false;
    w.decorations = false;
    w.shadow = false;
    w.always_on_top = true;
    w.skip_taskbar = true;
    w.title_bar_style = TitleBarStyle::Visible;
    w.hidden_title = false;
    // An alpha of zero gives the capture window a transparent background, to go with its missing
    // decorations and shadow.
    w.background_color = std::array<uint8_t, 4>{0, 0, 0, 0};
    return w;
}

}  // namespace

BuiltInConfig make_built_in_config() {
    BuiltInConfig config;
    config.identity = AppIdentity{"Tolvane", "0.1.5", "app.tolvane.planner"};

    // The same text as the identity's version; the two literals are separate, so a version change
    // must edit both.
    auto version = parse_semver("0.1.5");
    if (!version) fault("the package version does not parse: " + version.error());
    config.package = PackageInfo{"Tolvane", *version, {}, "", "tolvane-desktop"};

    // Order matters: planner_origin reads the first window, so the planner description must stay
    // first.
    config.windows = {planner_window_description(), capture_window_description()};

    config.security.csp = csp_text(csp_directives(build_settings::kAnalyticsDomain));
    config.security.freeze_prototype = false;
    config.security.isolation = false;
    config.security.capabilities = configured_capabilities();

    config.build = BuildSettings{"http://localhost:1420/", "../dist/desktop"};
    config.bundle = BundleSettings{{"icons/icon.png", "icons/icon.icns", "icons/icon.ico"}};

    JsonValue deep_link = JsonValue::object();
    deep_link["desktop"]["schemes"] = JsonValue::array({"tolvane"});
    config.services = JsonValue::object();
    config.services["deep-link"] = std::move(deep_link);
    return config;
}

}  // namespace tolvane
