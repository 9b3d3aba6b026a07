/*
 * Pins the built-in configuration field by field: identity, the package version split into parts,
 * build paths, bundle icons, both window descriptions, the security policy text and service
 * settings. It also tests the version parser. The planner window loads an external page under the
 * planner origin and starts visible. The capture window loads a bundled page, is created hidden,
 * has no decorations and stays on top without a taskbar entry.
 */
#include "config/built_in_config.h"

#include <gtest/gtest.h>

#include "build_settings.h"
#include "config/app_context.h"
#include "config/csp_directives.h"
#include "config/semver.h"
#include "support/json/writer.h"

namespace tolvane {
namespace {

TEST(BuiltInConfig, IdentityAndPackage) {
    BuiltInConfig c = make_built_in_config();
    EXPECT_EQ(c.identity.product_name, "Tolvane");
    EXPECT_EQ(c.identity.version, "0.1.5");
    EXPECT_EQ(c.identity.identifier, "app.tolvane.planner");
    EXPECT_EQ(c.package.name, "Tolvane");
    EXPECT_EQ(c.package.package_name, "tolvane-desktop");
    // The version text is split into numbers with empty pre-release and build parts.
    EXPECT_EQ(c.package.version.major, 0u);
    EXPECT_EQ(c.package.version.minor, 1u);
    EXPECT_EQ(c.package.version.patch, 5u);
    EXPECT_TRUE(c.package.version.pre.empty());
    EXPECT_TRUE(c.package.version.build.empty());
    EXPECT_TRUE(c.package.authors.empty());
    EXPECT_TRUE(c.package.description.empty());
    EXPECT_EQ(c.build.dev_url, "http://localhost:1420/");
    EXPECT_EQ(c.build.frontend_dist, "../dist/desktop");
    EXPECT_EQ(c.bundle.icons,
              (std::vector<std::string>{"icons/icon.png", "icons/icon.icns", "icons/icon.ico"}));
}

TEST(BuiltInConfig, PlannerWindowRecord) {
    BuiltInConfig c = make_built_in_config();
    // The planner window comes first and the capture window second.
    ASSERT_EQ(c.windows.size(), 2u);
    const WindowDescription& w = c.windows[0];
    EXPECT_EQ(w.label, "main");
    EXPECT_TRUE(w.url.external);
    EXPECT_EQ(w.url.url, std::string(build_settings::kPlannerOrigin) + "/app");
    EXPECT_EQ(w.title, "Tolvane");
    EXPECT_EQ(w.width, 1180);
    EXPECT_EQ(w.height, 800);
    EXPECT_EQ(w.min_width, 720);
    EXPECT_EQ(w.min_height, 520);
    // Maximum sizes are optional and left unset, so the planner window can grow without limit.
    EXPECT_FALSE(w.max_width || w.max_height);
    EXPECT_FALSE(w.create);
    EXPECT_TRUE(w.visible && w.resizable && w.decorations && w.shadow && w.focus);
    EXPECT_FALSE(w.always_on_top || w.skip_taskbar || w.center || w.transparent);
    EXPECT_EQ(w.title_bar_style, TitleBarStyle::Overlay);
    EXPECT_TRUE(w.hidden_title);
    EXPECT_FALSE(w.background_color);
}

TEST(BuiltInConfig, CaptureWindowRecord) {
    BuiltInConfig c = make_built_in_config();
    ASSERT_EQ(c.windows.size(), 2u);
    const WindowDescription& w = c.windows[1];
    EXPECT_EQ(w.label, "capture");
    EXPECT_FALSE(w.url.external);
    EXPECT_EQ(w.url.url, "desktop/index.html");
    EXPECT_EQ(w.title, "Tolvane \xC2\xB7 Quick capture");
    EXPECT_EQ(w.width, 528);
    EXPECT_EQ(w.height, 300);
    EXPECT_FALSE(w.min_width || w.min_height || w.max_width || w.max_height);
    EXPECT_TRUE(w.create);
    EXPECT_FALSE(w.visible || w.resizable || w.decorations || w.shadow);
    EXPECT_TRUE(w.always_on_top && w.skip_taskbar && w.focus);
    EXPECT_FALSE(w.center || w.transparent);
    EXPECT_EQ(w.title_bar_style, TitleBarStyle::Visible);
    EXPECT_FALSE(w.hidden_title);
    ASSERT_TRUE(w.background_color);
    // All four colour bytes are zero.
    EXPECT_EQ(*w.background_color, (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST(BuiltInConfig, PolicyTextCharacterForCharacter) {
    // A fixed domain makes the expected text independent of build settings; the config is then
    // compared against the same function applied to the build's own domain.
    EXPECT_EQ(csp_text(csp_directives("analytics.example")),
              "default-src 'self'; script-src 'self' https://*.analytics.example; "
              "style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
              "connect-src ipc: http://ipc.localhost https://*.analytics.example; "
              "worker-src 'self' blob:; object-src 'none'; base-uri 'self'");
    BuiltInConfig c = make_built_in_config();
    EXPECT_EQ(c.security.csp, csp_text(csp_directives(build_settings::kAnalyticsDomain)));
    EXPECT_FALSE(c.security.freeze_prototype);
    EXPECT_FALSE(c.security.isolation);
}

TEST(BuiltInConfig, ServiceConfiguration) {
    BuiltInConfig c = make_built_in_config();
    // The services record is compared as compact JSON.
    EXPECT_EQ(to_json(c.services), R"({"deep-link":{"desktop":{"schemes":["tolvane"]}}})");
}

TEST(BuiltInConfig, ContextCarriesTheIconAndTheTwoCapabilities) {
    AppContext context = build_app_context();
    // Only the length and one signature byte of the icon are checked, not the full image.
    ASSERT_GE(context.window_icon_png.size(), 8u);
    EXPECT_EQ(context.window_icon_png[1], 'P');
    ASSERT_EQ(context.config.security.capabilities.size(), 2u);
    EXPECT_EQ(context.config.security.capabilities[0].identifier, "capture");
    EXPECT_EQ(context.config.security.capabilities[1].identifier, "planner");
}

TEST(SemVer, ParsesAndRefuses) {
    auto v = parse_semver("1.22.3-rc.1+build.5");
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(v->major, 1u);
    EXPECT_EQ(v->minor, 22u);
    EXPECT_EQ(v->patch, 3u);
    EXPECT_EQ(v->pre, "rc.1");
    EXPECT_EQ(v->build, "build.5");
    for (const char* bad : {"", "1", "1.2", "01.2.3", "1.2.3-", "1.2.3+", "1.2.x", "1..3",
                            "1.2.3-a..b", "99999999999999999999.0.0"}) {
        EXPECT_FALSE(parse_semver(bad).ok()) << bad;
    }
}

}  // namespace
}  // namespace tolvane
