#include "gtk/application.hpp"

#include <gtk/gtk.h>
#include <unistd.h>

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
        // Let the answer reach the page before the window goes. Closing the
        // window (rather than stopping the loop) lets the web view shut down
        // its storage cleanly; the relaunch follows in run().
        post_to_main([] {
            auto* app = GTK_APPLICATION(g_application_get_default());
            if (!app) return;
            GList* windows = g_list_copy(gtk_application_get_windows(app));
            for (GList* w = windows; w; w = w->next) gtk_widget_destroy(GTK_WIDGET(w->data));
            g_list_free(windows);
        });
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
    // The switches are ours; GApplication must not see them.
    char* argv0[] = {const_cast<char*>(context.launch.argv.empty() ? "brinel"
                                                                   : context.launch.argv[0].c_str()),
                     nullptr};
    const int status = g_application_run(G_APPLICATION(gapp), 1, argv0);
    g_object_unref(gapp);

    if (!state.failure.empty()) throw std::runtime_error(state.failure);
    if (status != 0) throw std::runtime_error("the event loop ended with status " + std::to_string(status));
    if (restart_requested_) relaunch(context.launch.argv);
}

}  // namespace brinel::gtk
