// Entry of the desktop program: the run routine.
//
//   1. the application shell with this run's bridge key
//   2. the restart service
//   3. a setup step that installs the update service when the toolkit starts
//   4. the application context, built on a joined thread with an 8 MiB stack
//   5. the window and the event loop, until the window is closed
//
// Every stop on a failure prints one fixed line (plus the reason) and exits
// with status 101.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "gtk/application.hpp"
#include "gtk/context.hpp"
#include "gtk/stack_thread.hpp"
#include "update/service.hpp"

namespace {

constexpr int kFailureStatus = 101;

int stop(const char* message, const std::string& reason = {}) {
    if (reason.empty())
        std::fprintf(stderr, "%s\n", message);
    else
        std::fprintf(stderr, "%s: %s\n", message, reason.c_str());
    return kFailureStatus;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace brinel::gtk;
    const LaunchOptions launch = parse_launch_options(argc, argv);

    std::optional<Application> app;
    try {
        app.emplace();
    } catch (const std::exception& e) {
        return stop("failed to initialise the application", e.what());
    }
    app->register_restart_service();
    app->add_setup_step([](Application& a) {
        brinel::update::register_operations(a.bridge(), brinel::update::Environment{a.main_poster()});
    });

    std::optional<AppContext> context;
    std::string context_error;
    const bool started = run_on_sized_thread("build-context", kContextStackSize, [&] {
        try {
            context = build_context(launch);
        } catch (const std::exception& e) {
            context_error = e.what();
        }
    });
    if (!started) return stop("unable to create thread with 8MiB stack");
    if (!context) return stop("failed to create the application context", context_error);

    try {
        app->run(std::move(*context));
    } catch (const std::exception& e) {
        return stop("running the application failed", e.what());
    }
    return 0;
}
