// The command bridge on WebKit: page scripts and the script message handler with reply.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace tolvane::shell::gtk {

class GtkApp;
class GtkWebWindow;

// A user content manager carrying the bridge's page scripts (top frame, document start) and
// the message handler that hands each call to the bridge and replies. The window outlives it.
WebKitUserContentManager* make_bridge_content(GtkApp& app, GtkWebWindow& window);

}  // namespace tolvane::shell::gtk
