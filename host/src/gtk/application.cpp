#include "gtk/application.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <csignal>

#include <climits>
#include <stdexcept>

#include "brinel_config.hpp"
#include "gtk/main_window.hpp"

namespace brinel::gtk {
namespace {

struct RunState {
    Application* app;
    std::vector<Application::SetupStep>* steps;
    const AppContext* context;
    std::string failure;
};

// The program's own file. After an update has replaced it, the link names the
// old, deleted file; the new one sits at the same path.
std::string own_executable() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "/proc/self/exe";
    std::string path(buf, static_cast<std::size_t>(n));
    static const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() &&
        path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return path;
}

void relaunch(const std::vector<std::string>& argv) {
    const std::string exe = own_executable();
    std::vector<char*> args;
    args.push_back(const_cast<char*>(exe.c_str()));
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    if (argv.empty()) args.push_back(const_cast<char*>(exe.c_str()));
    args.push_back(nullptr);
    GError* error = nullptr;
    if (!g_spawn_async(nullptr, args.data(), nullptr, G_SPAWN_FILE_AND_ARGV_ZERO, nullptr, nullptr,
                       nullptr, &error)) {
        std::string message = std::string("cannot start ") + exe + ": " + error->message;
        g_error_free(error);
        throw std::runtime_error(message);
    }
}

void on_startup(GApplication* gapp, gpointer data) {
    auto* state = static_cast<RunState*>(data);
    try {
        for (auto& step : *state->steps) step(*state->app);
    } catch (const std::exception& e) {
        state->failure = std::string("setup failed: ") + e.what();
        g_application_quit(gapp);
    }
}

// The session ending (SIGTERM, SIGHUP) or Ctrl+C closes the window the same
// orderly way as its close button.
gboolean on_stop_signal(gpointer data) {
    close_main_window(GTK_APPLICATION(data));
    return G_SOURCE_CONTINUE;
}

void on_activate(GApplication* gapp, gpointer data) {
    auto* state = static_cast<RunState*>(data);
    if (!state->failure.empty()) return;
    open_main_window(GTK_APPLICATION(gapp), *state->context, state->app->bridge());
}

}  // namespace

Application::Application() : bridge_(make_bridge_key(), config::kAppOrigin) {}

void Application::register_restart_service() {
    bridge_.set_handler(bridge_op::kRestart, [this](const nlohmann::json&, Bridge::Reply reply,
                                                    Bridge::Emit) {
        restart_requested_ = true;
        reply(true, nullptr);
        // Let the answer reach the page before the window goes. The orderly
        // close writes the page's storage out and waits for WebKit's helpers,
        // so the new program never meets the old one's storage half-written;
        // the relaunch follows in run().
        post_to_main([] { close_main_window(GTK_APPLICATION(g_application_get_default())); });
    });
}

void Application::add_setup_step(SetupStep step) { setup_steps_.push_back(std::move(step)); }

void Application::post_to_main(std::function<void()> task) {
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source,
        [](gpointer p) -> gboolean {
            (*static_cast<std::function<void()>*>(p))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(task)),
        [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
}

void Application::run(AppContext context) {
    g_set_prgname("brinel");
    g_set_application_name(context.product_name.c_str());
    if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("cannot open the display");

    RunState state{this, &setup_steps_, &context, {}};
    GtkApplication* gapp = gtk_application_new(context.app_id.c_str(), G_APPLICATION_NON_UNIQUE);
    g_signal_connect(gapp, "startup", G_CALLBACK(on_startup), &state);
    g_signal_connect(gapp, "activate", G_CALLBACK(on_activate), &state);
    guint signal_sources[3];
    int n_sources = 0;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) signal_sources[n_sources++] = g_unix_signal_add(sig, on_stop_signal, gapp);
    // The switches are ours; GApplication must not see them.
    char* argv0[] = {const_cast<char*>(context.launch.argv.empty() ? "brinel"
                                                                   : context.launch.argv[0].c_str()),
                     nullptr};
    const int status = g_application_run(G_APPLICATION(gapp), 1, argv0);
    for (int i = 0; i < n_sources; ++i) g_source_remove(signal_sources[i]);
    g_object_unref(gapp);

    if (!state.failure.empty()) throw std::runtime_error(state.failure);
    if (status != 0) throw std::runtime_error("the event loop ended with status " + std::to_string(status));
    if (restart_requested_) relaunch(context.launch.argv);
}

}  // namespace brinel::gtk
