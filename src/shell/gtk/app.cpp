// The application object: windows by label, events to pages and listeners, the services.
#include "shell/gtk/app.h"

#include <dlfcn.h>
#include <malloc.h>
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

namespace tolvane::shell::gtk {

namespace {

// Runs the heap-held callable once; returning `G_SOURCE_REMOVE` drops the idle source, after which
// GLib calls `free_work` on the same pointer.
gboolean run_work(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

// Destroy notify paired with `run_work` in `dispatch`: deletes the `std::function` that `dispatch`
// allocated with new, whether or not it ran.
void free_work(gpointer data) {
    delete static_cast<std::function<void()>*>(data);
}

// Past both pages' first load, so the heap the start-up freed is free by then.
constexpr guint kTrimAfterReadySeconds = 5;

// The web process's own module lies in web-process/ beside this one, in the build folder as
// where it is installed (lib/tolvane/). Found from this module's real path, so the tests' link
// to it finds the same folder.
std::string web_process_folder() {
    // `dladdr` on a function of this module yields the file of the shared object that holds it; on
    // failure no extensions folder is set.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&web_process_folder), &info) == 0 || !info.dli_fname)
        return {};
    // `realpath` resolves links to the real file; `g_autofree` frees each string when the scope
    // ends.
    g_autofree char* real = realpath(info.dli_fname, nullptr);
    if (!real) return {};
    g_autofree char* dir = g_path_get_dirname(real);
    g_autofree char* folder = g_build_filename(dir, "web-process", nullptr);
    // An absent folder yields an empty string, which `start_services` takes as "leave the
    // extensions directory unset".
    return g_file_test(folder, G_FILE_TEST_IS_DIR) ? std::string(folder) : std::string();
}

}  // namespace

// Initialisers read `spec_`, not the moved-from `spec`; this works because `spec_` is declared
// before `bridge_` and `lifecycle_`. The constructing thread is recorded as the main thread, so
// construction must happen on the thread that runs `gtk_main`.
GtkApp::GtkApp(AppSpec spec, std::vector<std::string> args)
    : spec_(std::move(spec)),
      args_(std::move(args)),
      main_thread_(std::this_thread::get_id()),
      bridge_(spec_.invoke_key, spec_.handlers.router),
      lifecycle_(lifecycle_for(spec_)) {}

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
    // The extensions directory and the page scheme are set on the default context here, before any
    // window is created from it.
    web_context_ = webkit_web_context_get_default();
    if (std::string folder = web_process_folder(); !folder.empty())
        webkit_web_context_set_web_extensions_directory(web_context_, folder.c_str());
    register_page_scheme(web_context_, csp());

    for (Service service : spec_.services) {
        switch (service) {
            case Service::Notification:
                notifier_ = std::make_unique<Notifier>(context().config.identity.product_name);
                break;
            case Service::Opener:
            case Service::DeepLink:  // its schemes are in the lifecycle
                break;
            case Service::SingleInstance:
                // A negative descriptor means no socket was claimed for this launch.
                if (listen_fd < 0) break;  // running without single-instance handling
                // Arguments and working folder sent by a later launch are passed on to
                // `hand_over`, which delivers them through the lifecycle and the app listeners.
                single_instance_ = std::make_unique<SingleInstanceServer>(
                    listen_fd, socket_path, [this](std::vector<std::string> args, std::string cwd) {
                        hand_over(*this, lifecycle_, app_events_, std::move(args), std::move(cwd));
                    });
                lifecycle_.service_hooks.push_back([this](App&, const RunEvent& event) {
                    if (event.kind == RunEvent::Kind::Exit && single_instance_) {
                        single_instance_->stop();
                    }
                });
                // The server now owns the descriptor; clearing it keeps the cleanup below from
                // closing it. A repeated `SingleInstance` entry then breaks at the check above.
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
        // Nothing will listen on the socket, so the descriptor is closed and its path removed
        // rather than left behind.
        close(listen_fd);
        unlink(socket_path.c_str());
    }
}

int GtkApp::run_loop() {
    // Queued as idle work so `on_ready` runs once `gtk_main` has started dispatching.
    g_idle_add(
        [](gpointer self) -> gboolean {
            static_cast<GtkApp*>(self)->on_ready();
            return G_SOURCE_REMOVE;
        },
        this);
    gtk_main();
    // After the loop returns, no queued work would run, so `dispatch` refuses new work from here
    // on.
    accepting_.store(false);
    return run_exit(*this, lifecycle_, exit_code_, [this] {
        if (tray_) remove_tray_icon(*tray_);
    });
}

void GtkApp::on_ready() {
    // Links that came with the first launch reach the listeners setup_app subscribed.
    run_ready(*this, lifecycle_, app_events_, args_);
    // GTK, the web views and the first loads free much of what they allocate while starting;
    // glibc keeps those pages for reuse that a program idle in the tray rarely makes.
    g_timeout_add_seconds(
        kTrimAfterReadySeconds,
        [](gpointer) -> gboolean {
            // `malloc_trim(0)` returns free heap pages to the system; the timer fires once.
            malloc_trim(0);
            return G_SOURCE_REMOVE;
        },
        nullptr);
}

std::shared_ptr<Window> GtkApp::window(std::string_view label) {
    return windows_.find(label);
}

Status GtkApp::create_window(const WindowDescription& description, NavigationGuard guard) {
    // `may_create` checks the calling thread and the label; its failing `Status` is returned
    // unchanged.
    if (Status free = windows_.may_create(is_main_thread(), description.label); !free) return free;
    WebKitWebView* related = nullptr;
#ifdef TOLVANE_GTK_SHARED_WEB_PROCESS
    // One web process for both pages; each keeps its own origin and storage.
    if (auto all = windows_.all(); !all.empty()) {
        // The first window's view becomes the related view that later windows share a web process
        // with.
        related = std::static_pointer_cast<GtkWebWindow>(all.front())->view();
    }
#endif
    auto w = std::make_shared<GtkWebWindow>(*this, description.label);
    Status built = w->build(description, std::move(guard), related);
    // A failed build returns before `add`, so the table never holds a half-built window.
    if (!built) return built;
    return windows_.add(std::move(w));
}

Status GtkApp::emit_to(std::string_view label, std::string_view event, const JsonValue& payload) {
    auto found = windows_.get(label);
    if (!found) return std::move(found).take_error();
    auto w = std::static_pointer_cast<GtkWebWindow>(*found);
    std::string name(event);
    // The window's shared pointer, the event name and a copy of the payload are captured, so the
    // work stays valid after this call returns. Listening is checked at delivery time on the main
    // thread; an event for a page without a listener then is dropped silently.
    return run_on_main([this, w, name, payload] {
        if (!bridge_.listening(w->label(), name)) return;
        PageCall page;
        page.window_label = w->label();
        page.webview_label = w->webview_label();
        page.page = w->page().sender();
        w->run_script(bridge_.delivery_script(*this, page, name, payload));
    });
}

void GtkApp::listen(std::string_view event, std::function<void(const AppEvent&)> handler) {
    app_events_.add(event, std::move(handler));
}

bool GtkApp::page_listens(std::string_view label, std::string_view event) const {
    return bridge_.listening(label, event);
}

void GtkApp::on_page_listen(std::string_view label, std::string_view event,
                            std::function<void()> handler) {
    bridge_.on_listen(std::string(label), std::string(event), std::move(handler));
}

void GtkApp::answer_with_event(std::string_view label, std::string_view event,
                               std::vector<std::string> commands) {
    bridge_.answer_with(std::string(label), std::string(event), std::move(commands));
}

void GtkApp::deliver_window_event(GtkWebWindow& window, WindowEvent::Kind kind) {
    shell::deliver_window_event(*this, lifecycle_, window, WindowEvent{kind});
}

Result<std::string> GtkApp::app_data_dir() {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute `XDG_DATA_HOME` is used. Otherwise `HOME` is tried, then the password
    // entry, and the result must be absolute. For example, `XDG_DATA_HOME` = "/srv/data/" with
    // identifier "x" gives "/srv/data/x".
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
    // Only the XDG value can end in a slash; the size check keeps a bare "/" intact.
    if (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/" + context().config.identity.identifier;
}

bool GtkApp::set_app_icon_png(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0) return false;
    // The image is decoded in one write. The pixbuf belongs to the loader, so it is set as the
    // default icon before the loader is released. Returns true only when decoding produced a
    // pixbuf.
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
    // Menu items and menus are plain data here; neither call can fail.
    auto item = std::make_shared<MenuItem>();
    item->id = std::move(id);
    item->text = std::move(text);
    item->enabled = enabled;
    return item;
}

Result<std::shared_ptr<Menu>> GtkApp::make_menu_impl(std::vector<std::shared_ptr<MenuItem>> items) {
    auto menu = std::make_shared<Menu>();
    menu->items = std::move(items);
    return menu;
}

Status GtkApp::build_tray_impl(TraySpec spec) {
    auto built = build_tray_icon(*this, std::move(spec));
    if (!built) return std::move(built).take_error();
    // A new tray replaces any earlier one; `run_loop` removes the current icon during exit.
    tray_ = std::move(built).value();
    return ok_status();
}

Status GtkApp::register_hotkey_impl(const HotKey& key) {
    // Hot keys work only if `start_services` created `hotkeys_` for the `GlobalShortcut` service.
    if (!hotkeys_) return error("the global-shortcut service is not registered");
    return hotkeys_->add(key);
}

void GtkApp::unregister_hotkey_impl(const HotKey& key) {
    if (hotkeys_) hotkeys_->remove(key);
}

void GtkApp::notify(std::string title, std::string body) {
    // Without the `Notification` service this does nothing. Posting goes through `dispatch`, so
    // after the loop ends the notification is dropped.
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
    // Work is heap-allocated so it survives until the idle source runs. Returns false once the
    // loop has ended, without queuing.
    if (!accepting_.load()) return false;
    g_idle_add_full(G_PRIORITY_DEFAULT, run_work, new std::function<void()>(std::move(work)),
                    free_work);
    return true;
}

}  // namespace tolvane::shell::gtk
