// The permission manifests: the program's own ("__app-acl__") and the window shell's,
// one per component, each with allow- and deny- permissions and a "default" set.
#include <iterator>
#include <utility>

#include "config/app_commands.h"
#include "config/capabilities.h"

namespace tolvane {
namespace {

// Permission names use dashes where command names use underscores: "capture_context" becomes
// "capture-context".
std::string dashed(std::string_view command) {
    std::string out(command);
    for (char& c : out) {
        if (c == '_') c = '-';
    }
    return out;
}

// Every command gets an "allow-" permission that allows it and a "deny-" permission that denies
// it, both holding the command in its underscored form. A default_set of nullopt adds no set,
// while an empty list still adds a "default" set with no members. Set members are bare names,
// which resolve_reference prefixes with the manifest's key.
PermissionManifest manifest_of(const std::vector<std::string>& commands,
                               std::optional<std::vector<std::string>> default_set) {
    PermissionManifest manifest;
    for (const std::string& command : commands) {
        manifest.permissions.push_back(Permission{"allow-" + dashed(command), {command}, {}});
        manifest.permissions.push_back(Permission{"deny-" + dashed(command), {}, {command}});
    }
    if (default_set) {
        std::vector<std::string> members;
        for (const std::string& command : *default_set)
            members.push_back("allow-" + dashed(command));
        manifest.sets.push_back(PermissionSet{"default", std::move(members)});
    }
    return manifest;
}

}  // namespace

const std::vector<std::string>& app_command_names() {
    // Built once on the first call, in kAppCommands order, and kept for the life of the process,
    // so the returned reference stays valid.
    static const std::vector<std::string> kNames(std::begin(kAppCommands), std::end(kAppCommands));
    return kNames;
}

ManifestMap permission_manifests() {
    ManifestMap map;
    // The program's manifest has allow- and deny- permissions for its sixteen commands and no
    // default set.
    map[kAppManifest] = manifest_of(app_command_names(), std::nullopt);

    // The "core" manifest has no permissions of its own; its default set lists full references to
    // nine component default sets, so "core:default" resolves two set levels deep.
    PermissionManifest core;
    core.sets.push_back(
        PermissionSet{"default",
                      {"core:path:default", "core:event:default", "core:window:default",
                       "core:webview:default", "core:app:default", "core:image:default",
                       "core:resources:default", "core:menu:default", "core:tray:default"}});
    map["core"] = std::move(core);

    using List = std::vector<std::string>;
    const List app = {"version",      "name",     "identifier",
                      "app_show",     "app_hide", "default_window_icon",
                      "set_app_theme"};
    map["core:app"] = manifest_of(app, List{"version", "name", "identifier"});
    const List event = {"listen", "unlisten", "emit", "emit_to"};
    map["core:event"] = manifest_of(event, event);
    const List image = {"new", "from_bytes", "from_path", "rgba", "size"};
    map["core:image"] = manifest_of(image, image);
    const List menu = {"new",      "append",          "prepend",
                       "insert",   "remove",          "items",
                       "popup",    "set_as_app_menu", "set_as_window_menu",
                       "set_text", "set_enabled"};
    map["core:menu"] = manifest_of(menu, menu);
    const List path = {"resolve_directory", "resolve", "normalize", "join",
                       "dirname",           "extname", "basename",  "is_absolute"};
    map["core:path"] = manifest_of(path, path);
    map["core:resources"] = manifest_of({"close"}, List{"close"});
    const List tray = {"new",      "get_by_id",   "remove_by_id", "set_icon",
                       "set_menu", "set_tooltip", "set_title",    "set_visible"};
    map["core:tray"] = manifest_of(tray, tray);
    const List webview = {
        "create_webview",   "create_webview_window", "webview_position", "webview_size",
        "set_webview_size", "set_webview_focus",     "set_webview_zoom", "print",
        "reparent"};
    // Only the position and size queries are in the web-view default set.
    map["core:webview"] = manifest_of(webview, List{"webview_position", "webview_size"});
    const List window = {
        "create",         "close",        "destroy",      "show",           "hide",
        "center",         "minimize",     "unminimize",   "maximize",       "unmaximize",
        "set_focus",      "set_size",     "set_position", "set_title",      "set_always_on_top",
        "start_dragging", "inner_size",   "outer_size",   "outer_position", "is_visible",
        "is_focused",     "scale_factor", "title"};
    // The window default set holds only the last seven commands of the list; set_size and
    // start_dragging must be granted by name, as the capture capability does.
    map["core:window"] =
        manifest_of(window, List{"inner_size", "outer_size", "outer_position", "is_visible",
                                 "is_focused", "scale_factor", "title"});
    map["deep-link"] = manifest_of({"get_current", "register", "unregister", "is_registered"},
                                   List{"get_current"});
    // An empty list, not nullopt: the component gets a "default" set that grants nothing.
    map["global-shortcut"] = manifest_of(
        {"register", "register_all", "unregister", "unregister_all", "is_registered"}, List{});
    map["notification"] =
        manifest_of({"notify", "is_permission_granted", "request_permission",
                     "register_action_types", "cancel", "get_active", "remove_active"},
                    List{"notify", "is_permission_granted", "request_permission"});
    // The notification and opener default sets grant only part of each list, here open_url alone.
    map["opener"] = manifest_of({"open_url", "open_path", "reveal_item_in_dir"}, List{"open_url"});
    return map;
}

}  // namespace tolvane
