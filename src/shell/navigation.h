// A window's navigations as both shells see them: which ones the guard lets happen, and
// which page sends the window's calls while one is pending.
#pragma once

#include <string>
#include <string_view>

#include "config/access_table.h"
#include "shell/shell.h"

namespace tolvane::shell {

// Parse, then guard: a URL text that does not parse is let through without asking the
// guard; a window without a guard lets everything through.
bool navigation_allowed(const NavigationGuard& guard, std::string_view url_text);

// The page in a window's web view. A navigation moves the view's address at once, but the
// old page stays, and goes on posting calls, until the new one commits: so calls are judged
// by the committed page, and a page never borrows the rights of the one it navigates to.
// Fed by the shell's load events.
class PageTracker {
  public:
    // A navigation started or was redirected: the view's address is `uri` now.
    void navigation_started(std::string uri);
    // The load committed: the page at `uri` is the one in the view.
    void load_committed(std::string uri);

    const std::string& active_uri() const { return active_; }
    const std::string& committed_uri() const { return committed_; }
    // The sender of the window's calls: the committed page. Before any commit it is neither
    // local nor at a URL, which the access table refuses everything.
    CallOrigin sender() const;

  private:
    std::string active_, committed_;
};

}  // namespace tolvane::shell
