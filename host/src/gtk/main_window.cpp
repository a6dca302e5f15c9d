#include "gtk/main_window.hpp"

#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "asset_service.hpp"
#include "gtk/bridge_glue.hpp"
#include "gtk/helper_processes.hpp"
#include "navigation_policy.hpp"
#include "page_notice.hpp"
#include "user_dirs.hpp"

namespace brinel::gtk {
namespace {

constexpr const char* kWindowKey = "brinel-main-window";

// How long an orderly close may take: the page's unload handlers, then
// WebKit's helper processes writing the page's storage and ending.
constexpr guint kPageCloseGraceMs = 5000;
constexpr guint kHelperExitGraceMs = 15000;
constexpr guint kHelperPollMs = 25;
// A second crash of the page's process within this time is not reloaded.
constexpr gint64 kCrashReloadWindowUs = 60 * G_USEC_PER_SEC;

struct MainWindow {
    AppContext context;
    const Bridge* bridge = nullptr;
    GtkApplication* app = nullptr;
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
    GtkInfoBar* notice_bar = nullptr;
    GtkLabel* notice_label = nullptr;
    WebKitWebContext* web_context = nullptr;  // owned reference
    bool view_given_to_automation = false;

    // Closing: asked, page closed (view gone), helpers gone.
    bool closing = false;
    bool view_closed = false;
    guint close_timer = 0;
    gint64 helpers_deadline = 0;

    // The page's <html lang>, read after every load, for the notices.
    std::string page_lang;
    gint64 last_crash_reload = 0;
    bool notice_after_load = false;

    bool automation() const { return context.launch.automation; }
    bool is_app_uri(const char* uri) const { return uri && brinel::is_app_uri(uri, context.origin); }
};


// ---------------------------------------------------------------------------
// The app's URI scheme: every request is answered from the asset table.
// Decompressing the larger assets takes a while, so it runs off the UI thread.

void serve_in_thread(GTask* task, gpointer, gpointer task_data, GCancellable*) {
    const auto* path = static_cast<const std::string*>(task_data);
    g_task_return_pointer(task, new AssetResponse(serve_asset(*path)),
                          [](gpointer p) { delete static_cast<AssetResponse*>(p); });
}

void finish_scheme_request(GObject*, GAsyncResult* result, gpointer data) {
    auto* request = static_cast<WebKitURISchemeRequest*>(data);
    std::unique_ptr<AssetResponse> r(
        static_cast<AssetResponse*>(g_task_propagate_pointer(G_TASK(result), nullptr)));
    auto* body = new std::string(std::move(r->body));
    GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                               [](gpointer p) { delete static_cast<std::string*>(p); },
                                               body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(r->status), r->reason.c_str());
    webkit_uri_scheme_response_set_content_type(response, r->content_type.c_str());
    // The view only honours the policy and content type that arrive as headers.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : r->headers)
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
    g_object_unref(request);
}

void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
    const auto* w = static_cast<MainWindow*>(data);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    std::string path;
    if (origin_of(uri) == w->context.origin) {
        if (GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr)) {
            path = g_uri_get_path(parsed);
            g_uri_unref(parsed);
        }
    }
    if (path.empty() || path[0] != '/') {
        GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s is not served", uri);
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    GTask* task = g_task_new(nullptr, nullptr, finish_scheme_request, g_object_ref(request));
    g_task_set_task_data(task, new std::string(std::move(path)),
                         [](gpointer p) { delete static_cast<std::string*>(p); });
    g_task_run_in_thread(task, serve_in_thread);
    g_object_unref(task);
}

// ---------------------------------------------------------------------------
// Downloads: the user picks the place; without a dialog (automation, no
// visible window) files go to the downloads folder under a free name.

std::string downloads_dir() {
    const std::string dir = downloads_folder().string();
    g_mkdir_with_parents(dir.c_str(), 0755);
    return dir;
}

std::string safe_file_name(const char* suggested, const char* fallback) {
    std::string name;
    if (suggested && *suggested) {
        char* base = g_path_get_basename(suggested);
        name = base;
        g_free(base);
    }
    for (char& c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
    if (name.empty() || name == "." || name == ".." || name == "/") name = fallback;
    return name;
}

// dir/name, or dir/"stem (n).ext" when that file already exists.
std::string free_path(const std::string& dir, const std::string& name) {
    const auto dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    for (int n = 0;; ++n) {
        const std::string leaf = n == 0 ? name : stem + " (" + std::to_string(n) + ")" + ext;
        char* p = g_build_filename(dir.c_str(), leaf.c_str(), nullptr);
        std::string path(p);
        g_free(p);
        if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) return path;
    }
}

std::string file_uri(const std::string& path) {
    char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string result(uri ? uri : "");
    g_free(uri);
    return result;
}

bool can_show_dialogs(const MainWindow* w) {
    return !w->automation() && w->window && gtk_widget_get_visible(GTK_WIDGET(w->window));
}

gboolean on_decide_destination(WebKitDownload* download, const gchar* suggested, gpointer data) {
    auto* w = static_cast<MainWindow*>(data);
    const std::string name = safe_file_name(suggested, "download");
    const std::string dir = downloads_dir();

    if (!can_show_dialogs(w)) {
        webkit_download_set_destination(download, file_uri(free_path(dir, name)).c_str());
        return TRUE;
    }
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        w->context.product_name.c_str(), w->window, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
    gtk_file_chooser_set_do_overwrite_confirmation(fc, TRUE);
    gtk_file_chooser_set_current_folder(fc, dir.c_str());
    gtk_file_chooser_set_current_name(fc, name.c_str());
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        char* uri = gtk_file_chooser_get_uri(fc);
        // The dialog has asked before replacing a file.
        webkit_download_set_allow_overwrite(download, TRUE);
        webkit_download_set_destination(download, uri);
        g_free(uri);
    } else {
        webkit_download_cancel(download);
    }
    g_object_unref(chooser);
    return TRUE;
}

void on_download_failed(WebKitDownload* download, GError* error, gpointer) {
    if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) return;
    const char* dest = webkit_download_get_destination(download);
    g_warning("download to %s failed: %s", dest ? dest : "(no destination)", error->message);
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), data);
    g_signal_connect(download, "failed", G_CALLBACK(on_download_failed), data);
}

// ---------------------------------------------------------------------------
// Printing (window.print of the page or of one of its frames). WebKit's own
// handler runs the system print dialog for the frame that asked, so a
// prepared document printed from an iframe prints alone; taking over the
// operation here would print the main frame instead. (A page driven by
// WebDriver cannot print: WebKit ignores window.print under automation.)

void on_print_failed(WebKitPrintOperation*, GError* error, gpointer) {
    g_warning("printing failed: %s", error->message);
}

gboolean on_print(WebKitWebView*, WebKitPrintOperation* operation, gpointer) {
    g_signal_connect(operation, "failed", G_CALLBACK(on_print_failed), nullptr);
    return FALSE;
}

// ---------------------------------------------------------------------------
// Navigation: decide_navigation() decides; this maps WebKit's decision
// objects onto it and carries the decision out.

void open_external(const char* uri) {
    GError* error = nullptr;
    GdkAppLaunchContext* launch = gdk_display_get_app_launch_context(gdk_display_get_default());
    if (!g_app_info_launch_default_for_uri(uri, G_APP_LAUNCH_CONTEXT(launch), &error)) {
        g_warning("cannot open %s: %s", uri, error->message);
        g_error_free(error);
    }
    g_object_unref(launch);
}

gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
    auto* w = static_cast<MainWindow*>(data);
    NavigationRequest request;
    const char* uri = nullptr;
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
        request.kind = NavigationKind::Response;
        request.main_frame = webkit_response_policy_decision_is_main_frame_main_resource(response);
    } else {
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        request.kind = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ? NavigationKind::NewWindow
                                                                             : NavigationKind::Navigation;
        request.user_gesture = webkit_navigation_action_is_user_gesture(action);
    }
    if (!uri) uri = "";
    request.uri = uri;

    switch (decide_navigation(request, w->context.origin)) {
    case NavigationDecision::ViewDefault:
        return FALSE;  // show what the view can show, download the rest
    case NavigationDecision::Allow:
        webkit_policy_decision_use(decision);
        return TRUE;
    case NavigationDecision::OpenExternally:
        open_external(uri);
        break;
    case NavigationDecision::Download:
        if (request.kind == NavigationKind::Response) {
            webkit_policy_decision_download(decision);
            return TRUE;
        }
        webkit_web_view_download_uri(view, uri);
        break;
    case NavigationDecision::Ignore:
        std::fprintf(stderr, "brinel: refused %s: %s\n",
                     request.kind == NavigationKind::NewWindow ? "a new window"
                     : request.kind == NavigationKind::Response ? "to show"
                                                                : "to load",
                     uri);
        break;
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Notices above the page (GTK's info bar), in the page's language. Also
// written to the program's error output.

void show_notice(MainWindow* w, PageNotice notice) {
    const std::string text(page_notice_text(notice, w->page_lang));
    std::fprintf(stderr, "brinel: notice: %s\n", text.c_str());
    std::fflush(stderr);
    if (!w->notice_bar) return;
    gtk_label_set_text(w->notice_label, text.c_str());
    gtk_widget_show(GTK_WIDGET(w->notice_bar));
    gtk_info_bar_set_revealed(w->notice_bar, TRUE);
}

void on_notice_response(GtkInfoBar* bar, gint, gpointer) {
    gtk_info_bar_set_revealed(bar, FALSE);
    gtk_widget_hide(GTK_WIDGET(bar));
}

// The page's language once its start-up has finished (it marks the root
// element data-ready="1"), or after ten seconds whatever it is then.
constexpr const char* kPageLangScript = R"JS(
const root = document.documentElement;
if (root.dataset.ready !== '1') {
  await new Promise((resolve) => {
    const done = () => { observer.disconnect(); clearTimeout(timer); resolve(); };
    const observer = new MutationObserver(() => { if (root.dataset.ready === '1') done(); });
    const timer = setTimeout(done, 10000);
    observer.observe(root, { attributes: true, attributeFilter: ['data-ready'] });
  });
}
return root.lang;
)JS";

void on_page_lang(GObject* source, GAsyncResult* result, gpointer data) {
    // `data` is the window record, which lives as long as the application.
    auto* w = static_cast<MainWindow*>(data);
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
    if (value) {
        if (jsc_value_is_string(value)) {
            char* lang = jsc_value_to_string(value);
            w->page_lang = lang;
            g_free(lang);
        }
        g_object_unref(value);
    }
    if (w->notice_after_load) {
        w->notice_after_load = false;
        const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(source));
        std::fprintf(stderr, "brinel: the page is back: %s (language %s)\n", uri ? uri : "", w->page_lang.c_str());
        show_notice(w, PageNotice::Reloaded);
    }
}

// The page's process ended. A crash (or the process running out of memory)
// loads the page again, once: a second one soon after is left as it is, so
// a page that takes its process down cannot make the window loop.
void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
    auto* w = static_cast<MainWindow*>(data);
    if (w->closing || reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    const gint64 now = g_get_monotonic_time();
    const bool again = w->last_crash_reload != 0 && now - w->last_crash_reload < kCrashReloadWindowUs;
    std::fprintf(stderr, "brinel: the page's process ended unexpectedly (%s)%s\n",
                 reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit" : "crash",
                 again ? ", the second time in a short while: not loading it again" : "; loading the page again");
    if (again) {
        show_notice(w, PageNotice::StoppedAgain);
        return;
    }
    w->last_crash_reload = now;
    w->notice_after_load = true;
    webkit_web_view_load_uri(view, w->context.start_page.c_str());
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* w = static_cast<MainWindow*>(data);
    // about: pages commit without a response decision. Should the main frame
    // get there anyway, it goes back to the app (from the page cache when
    // the previous page is still in it).
    if (event == WEBKIT_LOAD_COMMITTED && !w->is_app_uri(webkit_web_view_get_uri(view))) {
        if (webkit_web_view_can_go_back(view))
            webkit_web_view_go_back(view);
        else
            webkit_web_view_load_uri(view, w->context.start_page.c_str());
        return;
    }
    if (event != WEBKIT_LOAD_FINISHED) return;
    webkit_web_view_call_async_javascript_function(view, kPageLangScript, -1, nullptr, nullptr, nullptr, nullptr,
                                                   on_page_lang, w);
    if (w->context.launch.exit_after_load) {
        std::printf("loaded\n");
        std::fflush(stdout);
        close_main_window(w->app);
    }
}

// ---------------------------------------------------------------------------
// Window chrome.

void on_title_changed(WebKitWebView* view, GParamSpec*, gpointer data) {
    auto* w = static_cast<MainWindow*>(data);
    const char* title = webkit_web_view_get_title(view);
    gtk_window_set_title(w->window, title && *title ? title : w->context.window_title.c_str());
}

// ---------------------------------------------------------------------------
// Closing. Every orderly end (the close button, the page closing itself,
// app.restart, SIGTERM/SIGINT/SIGHUP) takes the same path, so that the
// page's last save reaches the disk before the program ends:
//   1. the page is asked to close (webkit_web_view_try_close): its pagehide
//      and unload handlers run and flush what the page still holds;
//   2. the window and the web view go and the web context is released, which
//      ends the page's process and closes the network session;
//   3. the program waits for WebKit's helper processes to end: the network
//      process writes the page's storage out before it ends.
// Each wait is bounded, so a hung page or helper cannot keep the program.
// (The page asks nothing before unloading; a page that has not closed after
// kPageCloseGraceMs is closed all the same.)

void release_app(MainWindow* w) {
    if (!w->app) return;
    GtkApplication* app = w->app;
    w->app = nullptr;
    g_application_release(G_APPLICATION(app));
}

gboolean poll_helpers(gpointer data) {
    auto* w = static_cast<MainWindow*>(data);
    if (!helper_processes_running()) {
        release_app(w);
        return G_SOURCE_REMOVE;
    }
    if (g_get_monotonic_time() > w->helpers_deadline) {
        std::fprintf(stderr, "brinel: WebKit's helper processes did not end in time\n");
        release_app(w);
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

void finish_close(MainWindow* w) {
    if (w->view_closed) return;
    w->view_closed = true;
    if (w->close_timer) g_source_remove(w->close_timer);
    w->close_timer = 0;
    if (w->window) gtk_widget_destroy(GTK_WIDGET(w->window));
    if (w->web_context) {
        g_signal_handlers_disconnect_by_data(w->web_context, w);
        g_object_unref(w->web_context);
        w->web_context = nullptr;
    }
    w->helpers_deadline = g_get_monotonic_time() + kHelperExitGraceMs * 1000;
    g_timeout_add(kHelperPollMs, poll_helpers, w);
}

gboolean on_close_timeout(gpointer data) {
    auto* w = static_cast<MainWindow*>(data);
    w->close_timer = 0;
    std::fprintf(stderr, "brinel: the page did not close in time; closing the window\n");
    finish_close(w);
    return G_SOURCE_REMOVE;
}

void request_close(MainWindow* w) {
    if (w->closing) return;
    w->closing = true;
    g_application_hold(G_APPLICATION(w->app));
    if (!w->view) {
        finish_close(w);
        return;
    }
    w->close_timer = g_timeout_add(kPageCloseGraceMs, on_close_timeout, w);
    webkit_web_view_try_close(w->view);  // "close" follows when the page agrees
}

void on_view_close(WebKitWebView*, gpointer data) {
    auto* w = static_cast<MainWindow*>(data);
    if (!w->closing) {
        // The page closed itself (window.close).
        w->closing = true;
        g_application_hold(G_APPLICATION(w->app));
    }
    finish_close(w);
}

gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer data) {
    request_close(static_cast<MainWindow*>(data));
    return TRUE;  // the window goes once the page has closed
}

GdkPixbuf* window_icon(const AppContext& c) {
    GBytes* bytes = g_bytes_new(c.icon_rgba.data(), c.icon_rgba.size());
    GdkPixbuf* icon = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, AppContext::kIconSize,
                                                AppContext::kIconSize, AppContext::kIconSize * 4);
    g_bytes_unref(bytes);
    return icon;
}

// ---------------------------------------------------------------------------
// Automation (--automation only): WebKitWebDriver's session gets the main
// view, created as controlled by automation, instead of a new one.

WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer data) {
    auto* w = static_cast<MainWindow*>(data);
    if (w->view_given_to_automation || !w->view) return nullptr;
    w->view_given_to_automation = true;
    return w->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    auto* w = static_cast<MainWindow*>(data);
    unsigned major = 0, minor = 0, micro = 0;
    std::sscanf(w->context.version.c_str(), "%u.%u.%u", &major, &minor, &micro);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, w->context.product_name.c_str());
    webkit_application_info_set_version(info, static_cast<guint64>(major), static_cast<guint64>(minor),
                                        static_cast<guint64>(micro));
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), w);
}

// ---------------------------------------------------------------------------

WebKitWebContext* make_web_context(MainWindow* w) {
    const AppContext& c = w->context;
    // The page's local storage (all user data) lives in this persistent profile.
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
        "base-data-directory", c.data_dir.c_str(), "base-cache-directory", c.cache_dir.c_str(), nullptr);
    WebKitWebContext* web = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);

    // The page's process runs in WebKit's bubblewrap sandbox where the
    // machine can provide one. WebKit aborts when the sandbox cannot be set
    // up, so it is switched on only after a trial run of the same kind
    // succeeded (see helper_processes.hpp).
    std::string why_not;
    if (sandbox_usable(&why_not))
        webkit_web_context_set_sandbox_enabled(web, TRUE);
    else
        std::fprintf(stderr, "brinel: warning: the page runs without WebKit's sandbox: %s\n", why_not.c_str());

    // A secure, CORS-enabled scheme gives the page a normal origin: local
    // storage, module scripts and fetch of its own files all work.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web);
    webkit_security_manager_register_uri_scheme_as_secure(security, c.scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, c.scheme.c_str());
    webkit_web_context_register_uri_scheme(web, c.scheme.c_str(), on_scheme_request, w, nullptr);

    g_signal_connect(web, "download-started", G_CALLBACK(on_download_started), w);
    if (w->automation()) {
        webkit_web_context_set_automation_allowed(web, TRUE);
        g_signal_connect(web, "automation-started", G_CALLBACK(on_automation_started), w);
    }
    return web;
}

// The window's record outlives the window (the scheme handler and late
// signals of the web context may still use it) and goes with the application.
void on_window_destroy(GtkWidget*, gpointer data) {
    auto* w = static_cast<MainWindow*>(data);
    if (w->view) g_signal_handlers_disconnect_by_data(w->view, w);
    w->view = nullptr;
    w->window = nullptr;
    w->notice_bar = nullptr;
    w->notice_label = nullptr;
}

void free_main_window(gpointer data) {
    auto* w = static_cast<MainWindow*>(data);
    if (w->close_timer) g_source_remove(w->close_timer);
    if (w->web_context) {
        g_signal_handlers_disconnect_by_data(w->web_context, w);
        g_object_unref(w->web_context);
    }
    delete w;
}

}  // namespace

void close_main_window(GtkApplication* app) {
    auto* w = app ? static_cast<MainWindow*>(g_object_get_data(G_OBJECT(app), kWindowKey)) : nullptr;
    if (w)
        request_close(w);
    else if (app)
        g_application_quit(G_APPLICATION(app));
}

void open_main_window(GtkApplication* app, const AppContext& context, const Bridge& bridge) {
    auto* w = new MainWindow;
    w->app = app;
    w->context = context;
    w->bridge = &bridge;
    w->web_context = make_web_context(w);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    WebKitSettings* settings = webkit_settings_new_with_settings(
        "enable-developer-extras", FALSE, "javascript-can-open-windows-automatically", FALSE,
        "enable-back-forward-navigation-gestures", FALSE,
        // Test runs show the page's console in the program's output.
        "enable-write-console-messages-to-stdout", w->automation() ? TRUE : FALSE, nullptr);
    w->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", w->web_context,
                                           "user-content-manager", content, "settings", settings,
                                           "is-controlled-by-automation", w->automation() ? TRUE : FALSE,
                                           nullptr));
    g_object_unref(settings);
    install_bridge(w->view, content, bridge, context.origin);
    g_object_unref(content);

    GtkWidget* window = gtk_application_window_new(app);
    w->window = GTK_WINDOW(window);
    gtk_widget_set_name(window, context.window_label.c_str());
    gtk_window_set_role(w->window, context.window_label.c_str());
    gtk_window_set_title(w->window, context.window_title.c_str());
    gtk_window_set_default_size(w->window, context.width, context.height);
    GdkGeometry hints{};
    hints.min_width = context.min_width;
    hints.min_height = context.min_height;
    gtk_window_set_geometry_hints(w->window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    GdkPixbuf* icon = window_icon(context);
    gtk_window_set_icon(w->window, icon);
    gtk_window_set_default_icon(icon);  // for the save and print dialogs
    g_object_unref(icon);

    g_signal_connect(w->view, "notify::title", G_CALLBACK(on_title_changed), w);
    g_signal_connect(w->view, "decide-policy", G_CALLBACK(on_decide_policy), w);
    g_signal_connect(w->view, "load-changed", G_CALLBACK(on_load_changed), w);
    g_signal_connect(w->view, "print", G_CALLBACK(on_print), w);
    g_signal_connect(w->view, "close", G_CALLBACK(on_view_close), w);
    g_signal_connect(w->view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), w);
    g_signal_connect(window, "delete-event", G_CALLBACK(on_delete_event), w);
    g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroy), w);
    g_object_set_data_full(G_OBJECT(app), kWindowKey, w, free_main_window);

    // The notice bar above the page, hidden until there is something to say.
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* bar = gtk_info_bar_new();
    w->notice_bar = GTK_INFO_BAR(bar);
    gtk_info_bar_set_message_type(w->notice_bar, GTK_MESSAGE_WARNING);
    gtk_info_bar_set_show_close_button(w->notice_bar, TRUE);
    GtkWidget* label = gtk_label_new(nullptr);
    w->notice_label = GTK_LABEL(label);
    gtk_label_set_line_wrap(w->notice_label, TRUE);
    gtk_label_set_xalign(w->notice_label, 0);
    gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(w->notice_bar)), label);
    g_signal_connect(bar, "response", G_CALLBACK(on_notice_response), w);
    gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(w->view), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window), box);
    webkit_web_view_load_uri(w->view, context.start_page.c_str());
    gtk_widget_show_all(window);
    gtk_widget_hide(bar);
    gtk_widget_grab_focus(GTK_WIDGET(w->view));
}

}  // namespace brinel::gtk
