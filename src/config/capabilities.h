// Which page may call what, as configured: the two capabilities, the permission manifests
// they refer to, and their resolution into the AccessTable.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/access_table.h"
#include "support/result.h"

namespace tolvane {

struct Capability {
    std::string identifier;
    std::string description;
    std::vector<std::string> windows;                     // window label patterns
    std::vector<std::string> webviews;                    // web-view label patterns
    std::vector<std::string> permissions;                 // references, in order
    std::optional<std::vector<std::string>> remote_urls;  // URL pattern texts
    std::optional<std::vector<std::string>> platforms;    // none: every platform
    bool local = false;  // pages served from the embedded files may use it
};

struct Permission {
    std::string identifier;
    std::vector<std::string> allow;  // commands
    std::vector<std::string> deny;
};

struct PermissionSet {
    std::string identifier;
    std::vector<std::string> permissions;  // names within the same manifest or references
};

struct PermissionManifest {
    std::vector<Permission> permissions;
    std::vector<PermissionSet> sets;
};

// By component key: "__app-acl__" (the program's own), "core", "core:event", ...
using ManifestMap = std::map<std::string, PermissionManifest>;

inline constexpr const char* kAppManifest = "__app-acl__";

// The program's sixteen commands (kAppCommands), as the manifest holds them.
const std::vector<std::string>& app_command_names();
// "capture" then "planner"; the planner's remote pattern is planner_origin + "/*".
std::vector<Capability> configured_capabilities();
ManifestMap permission_manifests();

// The command key under which a component's command is granted: its name for the
// program's own manifest, else "plugin:<component without core:>|<command>".
std::string command_key(std::string_view manifest_key, std::string_view command);
// ASCII letters, digits, '-' and ':', beginning with a letter or digit, at most 116 long.
bool is_valid_permission_reference(std::string_view reference);

// A remote URL pattern compiled with the access table's adjustments: empty search and
// hash become "*", an empty or "/" pathname becomes "*".
Result<UrlPattern> compile_remote_pattern(std::string_view text);
Result<AccessTable> resolve_access_table(const std::vector<Capability>& capabilities,
                                         const ManifestMap& manifests);

}  // namespace tolvane
