// What the desktop program needs before its event loop starts: the compiled
// configuration resolved into one record, checked against the asset table.
#pragma once

#include <string>
#include <vector>

namespace brinel::gtk {

// Command-line switches. Users start the program without any; the test and
// benchmark drivers use these.
struct LaunchOptions {
    std::vector<std::string> argv;  // the arguments as given, for relaunching
    // --automation: let WebKitWebDriver drive the window (test runs only).
    bool automation = false;
    // --exit-after-load: print "loaded" once the start page's load event has
    // run, then close (bench/cold_start.sh).
    bool exit_after_load = false;
};

LaunchOptions parse_launch_options(int argc, char** argv);

struct AppContext {
    LaunchOptions launch;

    std::string app_id;
    std::string product_name;
    std::string version;
    std::string window_label;
    std::string window_title;
    int width = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;

    std::string scheme;      // "brinel"
    std::string origin;      // "brinel://localhost"
    std::string start_page;  // "brinel://localhost/index.html"

    // Window icon: 32 x 32 pixels, RGBA, row by row (4096 bytes).
    static constexpr int kIconSize = 32;
    std::vector<unsigned char> icon_rgba;

    // The web view's persistent storage (local storage lives here) and cache.
    std::string data_dir;
    std::string cache_dir;
};

// Builds and checks the context; throws std::runtime_error with the reason.
// Runs on a thread of its own (see main.cpp), so it touches no GTK state.
AppContext build_context(LaunchOptions launch);

}  // namespace brinel::gtk
