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
// when the window is destroyed; closing it ends the program.
void open_main_window(GtkApplication* app, const AppContext& context, const Bridge& bridge);

}  // namespace brinel::gtk
