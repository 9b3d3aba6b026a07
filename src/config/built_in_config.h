// The configuration compiled into the program: identity, windows, security policy, build
// and bundle settings, service configuration. Built once by build_app_context.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/capabilities.h"
#include "config/window_description.h"
#include "support/json/value.h"

namespace tolvane {

struct AppIdentity {
    std::string product_name;  // "Tolvane"
    std::string version;       // "0.1.5"
    std::string identifier;    // "app.tolvane.planner"
};

struct SemVer {
    uint64_t major = 0, minor = 0, patch = 0;
    std::string pre, build;
};

struct PackageInfo {
    std::string name;
    SemVer version;
    std::vector<std::string> authors;
    std::string description;
    std::string package_name;
};

struct SecurityPolicy {
    std::string csp;  // the content-security policy text
    bool freeze_prototype = false;
    bool isolation = false;
    // "capture" then "planner"; resolved into the AccessTable (config/access_table.h).
    std::vector<Capability> capabilities;
};

struct BuildSettings {
    std::string dev_url;
    std::string frontend_dist;
};

struct BundleSettings {
    std::vector<std::string> icons;
};

struct BuiltInConfig {
    AppIdentity identity;
    PackageInfo package;
    std::vector<WindowDescription> windows;  // the planner window first
    SecurityPolicy security;
    BuildSettings build;
    BundleSettings bundle;
    JsonValue services = JsonValue::object();  // {"deep-link":{"desktop":{"schemes":["tolvane"]}}}
};

// The record with every constant of the program; a constant that does not parse is a fault.
BuiltInConfig make_built_in_config();

}  // namespace tolvane
