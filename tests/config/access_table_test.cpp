/*
 * Checks the access table built from the app's capabilities and permission manifests, which
 * decides whether a command call may run, given its origin and its window and web-view labels. The
 * three lists split the commands into those both pages reach, those only the local capture page
 * reaches and those only the remote planner page reaches. The table's size and access_allows are
 * both checked against these lists. Further tests cover the planner URL pattern, glob matching of
 * labels, denials winning over grants, and resolution refusing broken permission references.
 */
#include "config/access_table.h"

#include <gtest/gtest.h>

#include <set>

#include "build_settings.h"
#include "config/app_context.h"
#include "config/capabilities.h"
#include "support/url/url.h"

namespace tolvane {
namespace {

// The context is built once per process and kept in a static, so the returned reference stays
// valid for every test.
const AccessTable& table() {
    static const AppContext context = build_app_context();
    return context.access;
}

// Each of these holds two grants, the local one first, as the first test checks.
const std::vector<std::string> kBoth = {"capture_shortcut", "set_capture_shortcut",
                                        "plugin:event|listen", "plugin:event|unlisten",
                                        "plugin:window|start_dragging"};
const std::vector<std::string> kCaptureOnly = {"capture_context", "enqueue_capture", "hide_capture",
                                               "show_planner", "plugin:window|set_size"};
const std::vector<std::string> kPlannerOnly = {"acknowledge_captures",
                                               "desktop_auth_available",
                                               "native_reminder_status",
                                               "open_billing",
                                               "pending_captures",
                                               "set_capture_account",
                                               "set_native_reminder_enabled",
                                               "show_capture",
                                               "start_desktop_auth",
                                               "sync_native_reminders",
                                               "plugin:notification|is_permission_granted",
                                               "plugin:notification|request_permission"};

// With an empty path this yields the bare origin, which the pattern test expects to be allowed.
std::string planner_url(const std::string& path) {
    return std::string(build_settings::kPlannerOrigin) + path;
}

// Keys: 5 shared + 5 capture-only + 12 planner-only = 22. Grants: 5 × 2 + 5 + 12 = 27. Any extra
// command or grant changes these counts.
TEST(AccessTable, HoldsTwentyTwoKeysAndTwentySevenGrantsCaptureFirst) {
    const AccessTable& t = table();
    EXPECT_EQ(t.allowed.size(), 22u);
    EXPECT_TRUE(t.denied.empty());
    size_t grants = 0;
    for (const auto& [key, list] : t.allowed) {
        grants += list.size();
        for (const CommandGrant& g : list) {
            ASSERT_EQ(g.window_patterns.size(), 1u) << key;
            EXPECT_TRUE(g.webview_patterns.empty()) << key;
            if (g.local) {
                EXPECT_EQ(g.window_patterns[0], "capture") << key;
            } else {
                EXPECT_EQ(g.window_patterns[0], "main") << key;
                EXPECT_EQ(g.pattern_text, planner_url("/*")) << key;
            }
        }
    }
    EXPECT_EQ(grants, 27u);
    for (const std::string& key : kBoth) {
        const auto& list = t.allowed.at(key);
        ASSERT_EQ(list.size(), 2u) << key;
        EXPECT_TRUE(list[0].local) << key;
        EXPECT_FALSE(list[1].local) << key;
    }
    for (const std::string& key : kCaptureOnly) {
        ASSERT_EQ(t.allowed.at(key).size(), 1u) << key;
        EXPECT_TRUE(t.allowed.at(key)[0].local) << key;
    }
    for (const std::string& key : kPlannerOnly) {
        ASSERT_EQ(t.allowed.at(key).size(), 1u) << key;
        EXPECT_FALSE(t.allowed.at(key)[0].local) << key;
    }
}

TEST(AccessTable, AppManifestHasAllowAndDenyForEachCommand) {
    ManifestMap m = permission_manifests();
    const PermissionManifest& app = m.at(kAppManifest);
    // The tables hold 16 app commands, since 6 of the 22 keys start with plugin:; with one allow
    // and one deny permission each, that gives 32.
    EXPECT_EQ(app.permissions.size(), 32u);
    EXPECT_TRUE(app.sets.empty());
    bool found = false;
    for (const Permission& p : app.permissions) {
        if (p.identifier == "allow-set-native-reminder-enabled") {
            found = true;
            EXPECT_EQ(p.allow, std::vector<std::string>{"set_native_reminder_enabled"});
        }
    }
    EXPECT_TRUE(found);
    std::vector<std::string> keys;
    for (const auto& [key, manifest] : m) {
        keys.push_back(key);
        if (key != kAppManifest) {
            EXPECT_EQ(manifest.sets.at(0).identifier, "default") << key;
        }
    }
    // The list is compared in order, so the map's iteration order is part of what is checked.
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "__app-acl__", "core", "core:app", "core:event", "core:image", "core:menu",
                        "core:path", "core:resources", "core:tray", "core:webview", "core:window",
                        "deep-link", "global-shortcut", "notification", "opener"}));
}

TEST(AccessTable, EachPageReachesExactlyItsCommands) {
    std::set<std::string> capture(kBoth.begin(), kBoth.end());
    capture.insert(kCaptureOnly.begin(), kCaptureOnly.end());
    std::set<std::string> planner(kBoth.begin(), kBoth.end());
    planner.insert(kPlannerOnly.begin(), kPlannerOnly.end());
    // kPlannerOnly shares no entry with capture, so every lists each granted command once before
    // the extras are added.
    std::vector<std::string> every(capture.begin(), capture.end());
    every.insert(every.end(), kPlannerOnly.begin(), kPlannerOnly.end());
    // The extras are commands no grant names, plus case and separator variants of a granted name;
    // both pages must be refused them, so matching is by exact text.
    for (const char* extra : {"plugin:event|emit", "plugin:event|emit_to", "plugin:opener|open_url",
                              "plugin:global-shortcut|register", "plugin:deep-link|get_current",
                              "plugin:notification|notify", "plugin:window|close",
                              "plugin:window|show", "Capture_context", "capture-context"}) {
        every.push_back(extra);
    }

    const CallOrigin local{true, ""};
    // The query and fragment must not stop the URL from matching the origin-plus-any-path pattern.
    const CallOrigin remote{false, planner_url("/app?x=1#top")};
    for (const std::string& cmd : every) {
        EXPECT_EQ(access_allows(table(), cmd, local, "capture", "capture"), capture.count(cmd) == 1)
            << cmd;
        EXPECT_EQ(access_allows(table(), cmd, remote, "main", "main"), planner.count(cmd) == 1)
            << cmd;
        // The origin kind and the window must both fit one grant.
        EXPECT_FALSE(access_allows(table(), cmd, local, "main", "main")) << cmd;
        EXPECT_FALSE(access_allows(table(), cmd, remote, "capture", "capture")) << cmd;
        // A label that no grant names gets nothing, even from a local origin.
        EXPECT_FALSE(access_allows(table(), cmd, local, "other", "other")) << cmd;
    }
}

TEST(AccessTable, PlannerPatternTakesOnlyThePlannerOriginWithAnyPath) {
    auto origin = parse_url(build_settings::kPlannerOrigin);
    ASSERT_TRUE(origin.ok());
    ASSERT_TRUE(origin->host);
    const std::string host = *origin->host;
    struct Case {
        std::string url;
        bool allowed;
    };
    std::vector<Case> cases = {
        {planner_url("/"), true},
        {planner_url(""), true},
        {planner_url("/app"), true},
        {planner_url("/app/deep/path?query=1&b=2#fragment"), true},
        {planner_url("/%20x"), true},
        {"https://" + host + ".evil.example/app", false},
        {"https://evil.example/app", false},
        {"https://sub." + host + "/app", false},
        {"not a url", false},
        {"", false},
    };
    // Port and scheme cases apply only to an https origin: the explicit default port 443 matches,
    // while port 8443 or plain http does not.
    if (origin->scheme == "https") {
        cases.push_back({"http://" + host + "/app", false});
        cases.push_back({"https://" + host + ":8443/app", false});
        cases.push_back({"https://" + host + ":443/app", true});
    }
    for (const Case& c : cases) {
        EXPECT_EQ(
            access_allows(table(), "pending_captures", CallOrigin{false, c.url}, "main", "main"),
            c.allowed)
            << c.url;
    }
}

TEST(AccessTable, WindowPatternsAreGlobs) {
    AccessTable t;
    CommandGrant g;
    g.local = true;
    // As the cases below show, * matches any run of characters including none, ? matches exactly
    // one, and the pattern must cover the whole label.
    g.window_patterns = {"cap*", "w?n"};
    t.allowed["x"].push_back(g);
    const CallOrigin local{true, ""};
    for (const char* label : {"cap", "capture", "win", "wun"}) {
        EXPECT_TRUE(access_allows(t, "x", local, label, "")) << label;
    }
    for (const char* label : {"ca", "xcapture", "wn", "winn", ""}) {
        EXPECT_FALSE(access_allows(t, "x", local, label, "")) << label;
    }
    // A grant may also match by web-view label; a denial wins over it.
    t.allowed["x"][0].window_patterns = {};
    t.allowed["x"][0].webview_patterns = {"view"};
    EXPECT_TRUE(access_allows(t, "x", local, "capture", "view"));
    t.denied["x"].push_back(t.allowed["x"][0]);
    EXPECT_FALSE(access_allows(t, "x", local, "capture", "view"));
}

TEST(AccessTable, ResolutionRefusesBrokenReferences) {
    ManifestMap m = permission_manifests();
    // In turn these name an unknown command, an unknown manifest, a leading dash, underscores in
    // place of hyphens, and an unknown permission in a known manifest.
    for (const char* bad : {"allow-no-such-command", "core:nothing:allow-x", "-allow-x",
                            "allow_capture_context", "core:event:no-such"}) {
        Capability c;
        c.identifier = "t";
        c.windows = {"w"};
        c.local = true;
        c.permissions = {bad};
        EXPECT_FALSE(resolve_access_table({c}, m).ok()) << bad;
    }
    // Sets resolve to their members.
    Capability c;
    c.windows = {"w"};
    c.local = true;
    c.permissions = {"core:event:default"};
    // A set reference expands to the commands of its member permissions.
    auto t = resolve_access_table({c}, m);
    ASSERT_TRUE(t.ok()) << t.error();
    EXPECT_EQ(t->allowed.count("plugin:event|emit_to"), 1u);
    c.permissions = {"core:default"};
    t = resolve_access_table({c}, m);
    ASSERT_TRUE(t.ok()) << t.error();
    EXPECT_EQ(t->allowed.count("plugin:window|is_visible"), 1u);
    // core:default takes in window read access such as is_visible, but not close.
    EXPECT_EQ(t->allowed.count("plugin:window|close"), 0u);
}

}  // namespace
}  // namespace tolvane
