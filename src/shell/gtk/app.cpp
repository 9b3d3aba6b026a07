// The application object: windows by label, events to pages and listeners, the services.
#include "shell/gtk/app.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "build_settings.h"
#include "config/app_context.h"
#include "shell/gtk/hotkeys.h"
#include "shell/gtk/notifier.h"
#include "shell/gtk/opener.h"
#include "shell/gtk/page_scheme.h"
#include "shell/gtk/tray.h"
#include "shell/gtk/window.h"
#include "shell/opened_links.h"

namespace tolvane::shell::gtk {

namespace {

gboolean run_work(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

void free_work(gpointer data) {
    delete static_cast<std::function<void()>*>(data);
}

}  // namespace

GtkApp::GtkApp(AppSpec spec, std::vector<std::string> args)
    : spec_(std::move(spec)),
      args_(std::move(args)),
      main_thread_(std::this_thread::get_id()),
      bridge_(spec_.invoke_key, spec_.handlers.router) {
    lifecycle_.handlers = spec_.handlers;
}

GtkApp::~GtkApp() {
    if (single_instance_) single_instance_->stop();
}

bool GtkApp::is_main_thread() const {
    return std::this_thread::get_id() == main_thread_;
}

const std::string& GtkApp::csp() const {
    return spec_.context->config.security.csp;
}

void GtkApp::start_services(int listen_fd, std::string socket_path) {
    web_context_ = webkit_web_context_get_default();
    register_page_scheme(web_context_, csp());

    for (Service service : spec_.services) {
        switch (service) {
            case Service::Notification:
                notifier_ = std::make_unique<Notifier>(context().config.identity.product_name);
                break;
            case Service::Opener:
                break;
            case Service::DeepLink:
                link_schemes_ = configured_link_schemes(context());
                break;
            case Service::SingleInstance:
                if (listen_fd < 0) break;  // running without single-instance handling
                single_instance_ = std::make_unique<SingleInstanceServer>(
                    listen_fd, socket_path, [this](std::vector<std::string> args, std::string cwd) {
                        std::vector<std::string> copy = args;
                        if (spec_.handlers.second_instance) {
                            spec_.handlers.second_instance(*this, std::move(args), std::move(cwd));
                        }
                        (void)dispatch([this, copy] { emit_opened_links(copy, false); });
                    });
                lifecycle_.service_hooks.push_back([this](App&, const RunEvent& event) {
                    if (event.kind == RunEvent::Kind::Exit && single_instance_) {
                        single_instance_->stop();
                    }
                });
                listen_fd = -1;
                break;
            case Service::GlobalShortcut:
                hotkeys_ = std::make_unique<HotKeys>(
                    [this](const HotKey& key, const ShortcutEvent& event, guint32 time) {
                        note_user_time(time);
                        if (spec_.handlers.shortcut) spec_.handlers.shortcut(*this, key, event);
                    });
                break;
        }
    }
    if (listen_fd >= 0) {  // claimed but the service was not asked for
        close(listen_fd);
        unlink(socket_path.c_str());
    }
}

int GtkApp::run_loop() {
    g_idle_add(
        [](gpointer self) -> gboolean {
            static_cast<GtkApp*>(self)->on_ready();
            return G_SOURCE_REMOVE;
        },
        this);
    gtk_main();
    accepting_.store(false);
    return run_exit(*this, lifecycle_, exit_code_, [this] {
        if (tray_) remove_tray_icon(*tray_);
    });
}

void GtkApp::on_ready() {
    run_ready(*this, lifecycle_);
    // Links that came with the first launch reach the listeners setup_app subscribed.
    emit_opened_links(args_, true);
}

void GtkApp::emit_opened_links(const std::vector<std::string>& args, bool at_launch) {
    auto payload = opened_links_payload(link_schemes_, args);
    if (payload) emit_app_event("deep-link://new-url", AppEvent{std::move(*payload), at_launch});
}

std::shared_ptr<Window> GtkApp::window(std::string_view label) {
    std::lock_guard<std::mutex> lk(windows_mutex_);
    auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : it->second;
}

Status GtkApp::create_window(const WindowDescription& description, NavigationGuard guard) {
    if (!is_main_thread()) return error("windows must be created on the main thread");
    if (window(description.label)) {
        return error("a window labelled " + description.label + " already exists");
    }
    WebKitWebView* related = nullptr;
#ifdef TOLVANE_GTK_SHARED_WEB_PROCESS
    {
        // One web process for both pages; each keeps its own origin and storage.
        std::lock_guard<std::mutex> lk(windows_mutex_);
        if (!windows_.empty()) related = windows_.begin()->second->view();
    }
#endif
    auto w = std::make_shared<GtkWebWindow>(*this, description.label);
    Status built = w->build(description, std::move(guard), related);
    if (!built) return built;
    std::lock_guard<std::mutex> lk(windows_mutex_);
    windows_.emplace(description.label, std::move(w));
    return ok_status();
}

Status GtkApp::emit_to(std::string_view label, std::string_view event, const JsonValue& payload) {
    auto found = window(label);
    if (!found) return error("no window labelled " + std::string(label));
    auto w = std::static_pointer_cast<GtkWebWindow>(found);
    std::string name(event);
    std::string script = Bridge::event_script(event, payload);
    auto deliver = [this, w, name, script] {
        if (bridge_.listening(w->label(), name)) w->run_script(script);
    };
    if (is_main_thread()) {
        deliver();
        return ok_status();
    }
    if (!dispatch(deliver)) return error("the event loop no longer accepts work");
    return ok_status();
}

void GtkApp::listen(std::string_view event, std::function<void(const AppEvent&)> handler) {
    auto it = listeners_.find(event);
    if (it == listeners_.end())
        it = listeners_.emplace(std::string(event), decltype(it->second){}).first;
    it->second.push_back(std::move(handler));
}

void GtkApp::emit_app_event(const std::string& event, const AppEvent& delivery) {
    auto it = listeners_.find(event);
    if (it == listeners_.end()) return;
    auto handlers = it->second;  // a handler may add listeners
    for (auto& h : handlers) h(delivery);
}

bool GtkApp::page_listens(std::string_view label, std::string_view event) const {
    return bridge_.listening(label, event);
}

void GtkApp::on_page_listen(std::string_view label, std::string_view event,
                            std::function<void()> handler) {
    bridge_.on_listen(std::string(label), std::string(event), std::move(handler));
}

void GtkApp::deliver_window_event(GtkWebWindow& window, WindowEvent::Kind kind) {
    shell::deliver_window_event(*this, lifecycle_, window, WindowEvent{kind});
}

Result<std::string> GtkApp::app_data_dir() {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        std::string h = home ? home : "";
        if (h.empty()) {
            if (passwd* pw = getpwuid(geteuid()); pw && pw->pw_dir) h = pw->pw_dir;
        }
        if (h.empty() || h[0] != '/') return error("could not determine the home folder");
        base = h + "/.local/share";
    }
    if (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/" + context().config.identity.identifier;
}

bool GtkApp::set_app_icon_png(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0) return false;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    bool ok = gdk_pixbuf_loader_write(loader, data, size, nullptr) &&
              gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (!ok) gdk_pixbuf_loader_close(loader, nullptr);
    if (pixbuf != nullptr) gtk_window_set_default_icon(pixbuf);
    g_object_unref(loader);
    return pixbuf != nullptr;
}

Result<std::shared_ptr<MenuItem>> GtkApp::make_menu_item(std::string id, std::string text,
                                                         bool enabled) {
    auto item = std::make_shared<MenuItem>();
    item->id = std::move(id);
    item->text = std::move(text);
    item->enabled = enabled;
    return item;
}

Result<std::shared_ptr<Menu>> GtkApp::make_menu(std::vector<std::shared_ptr<MenuItem>> items) {
    for (const auto& item : items) {
        if (!item) return error("menu item missing");
    }
    auto menu = std::make_shared<Menu>();
    menu->items = std::move(items);
    return menu;
}

Status GtkApp::build_tray(TraySpec spec) {
    if (!is_main_thread()) return error("the tray icon must be built on the main thread");
    if (tray_) return error("the tray icon exists already");
    auto built = build_tray_icon(*this, std::move(spec));
    if (!built) return std::move(built).take_error();
    tray_ = std::move(built).value();
    return ok_status();
}

Status GtkApp::register_hotkey(const HotKey& key) {
    if (!hotkeys_) return error("the global-shortcut service is not registered");
    if (!is_main_thread()) return error("hot keys are registered on the main thread");
    return hotkeys_->add(key);
}

void GtkApp::unregister_hotkey(const HotKey& key) {
    if (hotkeys_ && is_main_thread()) hotkeys_->remove(key);
}

void GtkApp::notify(std::string title, std::string body) {
    if (!notifier_) return;
    (void)dispatch([this, title = std::move(title), body = std::move(body)]() mutable {
        notifier_->post(std::move(title), std::move(body));
    });
}

Status GtkApp::open_url(std::string_view url) {
    return spawn_opener(build_settings::kOpener, url);
}

void GtkApp::exit(int code) {
    (void)dispatch([this, code] {
        exit_code_ = code;
        gtk_main_quit();
    });
}

bool GtkApp::dispatch(std::function<void()> work) {
    if (!accepting_.load()) return false;
    g_idle_add_full(G_PRIORITY_DEFAULT, run_work, new std::function<void()>(std::move(work)),
                    free_work);
    return true;
}

}  // namespace tolvane::shell::gtk
