// The desktop application shell: owns the page bridge and its services,
// runs the setup steps when GTK starts, opens the window and runs the loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bridge.hpp"
#include "gtk/context.hpp"

namespace brinel::gtk {

using MainThreadPoster = std::function<void(std::function<void()>)>;

class Application {
public:
    using SetupStep = std::function<void(Application&)>;

    // Draws this run's bridge key; throws if the random source is unusable.
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // "app.restart": answers the page, closes the window and starts the
    // program again with the same arguments.
    void register_restart_service();

    // Runs once the toolkit is up, before the window opens. An exception
    // thrown by a step stops the program (see run()).
    void add_setup_step(SetupStep step);

    // Opens the window and runs until it is closed. Throws std::runtime_error
    // when the program cannot run (no display, a setup step failed, the
    // relaunch after a restart failed).
    void run(AppContext context);

    Bridge& bridge() noexcept { return bridge_; }

    // Queues a task for the UI thread; safe from any thread.
    static void post_to_main(std::function<void()> task);
    MainThreadPoster main_poster() const { return &Application::post_to_main; }

private:
    Bridge bridge_;
    std::vector<SetupStep> setup_steps_;
    bool restart_requested_ = false;
};

}  // namespace brinel::gtk
