// The window "main": a web view showing the front end from the compiled
// asset table through the app's own URI scheme, with the page duties a
// desktop user expects (downloads, printing, external links) and, in
// automation mode, the hooks WebKitWebDriver needs.
#pragma once

#include <gtk/gtk.h>

#include "bridge.hpp"
#include "gtk/context.hpp"

namespace brinel::gtk {

// Creates and shows the window on `app`. Everything it allocates is released
// with the application; closing the window ends the program.
void open_main_window(GtkApplication* app, const AppContext& context, const Bridge& bridge);

// Closes the window the orderly way (the page closes, its storage is written
// out, WebKit's helper processes end), after which the application's loop
// ends. Without a window the loop simply ends. UI thread only.
void close_main_window(GtkApplication* app);

}  // namespace brinel::gtk
