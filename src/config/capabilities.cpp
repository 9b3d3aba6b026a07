/*
 * Turns the configured capabilities into an AccessTable. For each capability, resolve_access_table
 * first builds its grants (one local grant, one per remote URL pattern), then resolves each
 * permission reference; resolve_reference finds the named permission or set in its manifest and
 * appends copies of those grants under the command key of every command it allows or denies,
 * recursing through set members. Resolution stops at the first error and returns no part of the
 * table.
 */
#include "config/capabilities.h"

#include <set>

#include "build_settings.h"
#include "config/window_labels.h"

namespace tolvane {
namespace {

constexpr const char* kDescription = "Limited Tolvane desktop capture commands";
// Each set level adds one to depth and anything past 8 is rejected, so a set that names itself
// ends in an error rather than endless recursion.
constexpr int kMaxSetDepth = 8;  // sets naming sets; deeper means a cycle

bool is_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Adds the grants of one capability for every command that `reference` allows (and, in the
// denial map, for every command it denies).
Status resolve_reference(const std::string& reference, const std::vector<CommandGrant>& grants,
                         const ManifestMap& manifests, AccessTable& table, int depth) {
    if (!is_valid_permission_reference(reference)) {
        return error("invalid permission reference `" + reference + "`");
    }
    if (depth > kMaxSetDepth) return error("permission sets nest too deep at `" + reference + "`");
    // The last colon splits component from name: "core:event:allow-listen" gives manifest
    // "core:event" and name "allow-listen"; a reference without a colon belongs to the program's
    // own manifest.
    size_t colon = reference.rfind(':');
    std::string manifest_key =
        colon == std::string::npos ? kAppManifest : reference.substr(0, colon);
    std::string name = colon == std::string::npos ? reference : reference.substr(colon + 1);
    auto manifest = manifests.find(manifest_key);
    if (manifest == manifests.end())
        return error("unknown permission component `" + manifest_key + "`");

    // Permissions are searched before sets, and the first permission with the name wins.
    for (const Permission& permission : manifest->second.permissions) {
        if (permission.identifier != name) continue;
        for (const std::string& command : permission.allow) {
            // operator[] creates the key even when grants is empty, so a capability with neither
            // the local flag nor remote URLs leaves keys with no grants, which access_allows
            // treats as not allowed. Repeated references append duplicate grants.
            auto& list = table.allowed[command_key(manifest_key, command)];
            list.insert(list.end(), grants.begin(), grants.end());
        }
        for (const std::string& command : permission.deny) {
            auto& list = table.denied[command_key(manifest_key, command)];
            list.insert(list.end(), grants.begin(), grants.end());
        }
        return ok_status();
    }
    for (const PermissionSet& set : manifest->second.sets) {
        if (set.identifier != name) continue;
        for (const std::string& member : set.permissions) {
            // Members without a component belong to the set's own manifest.
            std::string full = member.find(':') == std::string::npos && manifest_key != kAppManifest
                                   ? manifest_key + ":" + member
                                   : member;
            Status s = resolve_reference(full, grants, manifests, table, depth + 1);
            if (!s) return s;
        }
        return ok_status();
    }
    return error("unknown permission `" + reference + "`");
}

}  // namespace

// The capture capability grants only local calls in the capture window; the planner capability
// grants only calls from pages under the planner origin, in the planner window.
std::vector<Capability> configured_capabilities() {
    Capability capture;
    capture.identifier = "capture";
    capture.description = kDescription;
    capture.windows = {kCaptureLabel};
    capture.permissions = {"core:event:allow-listen",
                           "core:event:allow-unlisten",
                           "allow-capture-context",
                           "allow-enqueue-capture",
                           "allow-hide-capture",
                           "allow-show-planner",
                           "allow-capture-shortcut",
                           "allow-set-capture-shortcut",
                           "core:window:allow-start-dragging",
                           "core:window:allow-set-size"};
    capture.local = true;

    Capability planner;
    planner.identifier = "planner";
    planner.description = kDescription;
    planner.windows = {kPlannerLabel};
    planner.permissions = {"core:event:allow-listen",
                           "core:event:allow-unlisten",
                           "allow-set-capture-account",
                           "allow-pending-captures",
                           "allow-acknowledge-captures",
                           "allow-show-capture",
                           "core:window:allow-start-dragging",
                           "allow-capture-shortcut",
                           "allow-set-capture-shortcut",
                           "allow-native-reminder-status",
                           "allow-set-native-reminder-enabled",
                           "allow-sync-native-reminders",
                           "notification:allow-is-permission-granted",
                           "notification:allow-request-permission",
                           "allow-desktop-auth-available",
                           "allow-start-desktop-auth",
                           "allow-open-billing"};
    planner.remote_urls =
        std::vector<std::string>{std::string(build_settings::kPlannerOrigin) + "/*"};
    planner.local = false;
    return {std::move(capture), std::move(planner)};
}

std::string command_key(std::string_view manifest_key, std::string_view command) {
    // For example ("__app-acl__", "enqueue_capture") gives "enqueue_capture", ("core:window",
    // "set_size") gives "plugin:window|set_size" and ("notification", "notify") gives
    // "plugin:notification|notify".
    if (manifest_key == kAppManifest) return std::string(command);
    std::string_view component = manifest_key;
    if (component.rfind("core:", 0) == 0) component.remove_prefix(5);
    std::string out = "plugin:";
    out.append(component).append("|").append(command);
    return out;
}

bool is_valid_permission_reference(std::string_view reference) {
    // A leading '-' or ':' is rejected here; a trailing ':', as in "core:", passes and later fails
    // as an unknown permission with an empty name.
    if (reference.empty() || reference.size() > 116 || !is_alnum(reference[0])) return false;
    for (char c : reference) {
        if (!is_alnum(c) && c != '-' && c != ':') return false;
    }
    return true;
}

Result<UrlPattern> compile_remote_pattern(std::string_view text) {
    auto init = parse_url_pattern_string(text);
    if (!init) return std::move(init).take_error();
    if (!init->search || init->search->empty()) init->search = "*";
    if (!init->hash || init->hash->empty()) init->hash = "*";
    if (!init->pathname || init->pathname->empty() || *init->pathname == "/") init->pathname = "*";
    return compile_url_pattern(*init);
}

Result<AccessTable> resolve_access_table(const std::vector<Capability>& capabilities,
                                         const ManifestMap& manifests) {
    AccessTable table;
    for (const Capability& capability : capabilities) {
        std::vector<CommandGrant> grants;
        // A local capability yields one grant with no URL pattern; origin_accepted compares only
        // its local flag.
        if (capability.local) {
            CommandGrant grant;
            grant.window_patterns = capability.windows;
            grant.webview_patterns = capability.webviews;
            grant.local = true;
            grants.push_back(std::move(grant));
        }
        // Missing remote_urls behaves like an empty list; a pattern that fails to compile ends
        // resolution, with its text in the error.
        for (const std::string& text :
             capability.remote_urls.value_or(std::vector<std::string>{})) {
            auto pattern = compile_remote_pattern(text);
            if (!pattern) return error("remote URL pattern `" + text + "`: " + pattern.error());
            CommandGrant grant;
            grant.window_patterns = capability.windows;
            grant.webview_patterns = capability.webviews;
            grant.pattern_text = text;
            grant.pattern = std::move(*pattern);
            grants.push_back(std::move(grant));
        }
        for (const std::string& reference : capability.permissions) {
            Status s = resolve_reference(reference, grants, manifests, table, 0);
            if (!s) return std::move(s).take_error();
        }
    }
    return table;
}

}  // namespace tolvane
