// Baseline for bench/cold_start.sh: a bare WebKitGTK window of the same size
// that loads an empty page, prints "loaded" once the page's load event has
// run, and exits. The desktop program does the same with --exit-after-load.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

namespace {

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer window) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    std::printf("loaded\n");
    std::fflush(stdout);
    gtk_widget_destroy(GTK_WIDGET(window));
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    char* data = g_build_filename(g_get_user_data_dir(), "brinel-bench-empty", nullptr);
    char* cache = g_build_filename(g_get_user_cache_dir(), "brinel-bench-empty", nullptr);
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data, "base-cache-directory", cache, nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
    GtkWidget* view = webkit_web_view_new_with_context(context);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), window);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<!doctype html><title>empty</title>", nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    g_object_unref(context);
    g_object_unref(manager);
    g_free(data);
    g_free(cache);
    return 0;
}
