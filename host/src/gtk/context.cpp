/*
 * Turns the command line and the compiled configuration into one checked AppContext.
 * parse_launch_options keeps every argument and sets the two switches it knows. build_context
 * copies the configuration and rejects values that do not fit together. It then copies the
 * embedded icon and creates the per-user data and cache directories, throwing std::runtime_error
 * with a readable reason at the first failure.
 */
#include "gtk/context.hpp"

#include <gio/gio.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "assets.hpp"
#include "brinel_config.hpp"

namespace brinel::gtk {
namespace {

// Generated at build time from icons/32x32.rgba.
constexpr unsigned char kWindowIcon[] = {
#include "window_icon.inc"
};
// Stops the build unless the generated data is exactly 32 * 32 * 4 = 4096 bytes, the size
// window_icon hands to the pixbuf as rows of 128 bytes.
static_assert(sizeof kWindowIcon == AppContext::kIconSize * AppContext::kIconSize * 4,
              "the window icon must be 32 x 32 RGBA");

std::string page_path(const std::string& page_url, const std::string& origin) {
    if (page_url.compare(0, origin.size(), origin) != 0 || page_url.size() <= origin.size() ||
        page_url[origin.size()] != '/')
        throw std::runtime_error("start page " + page_url + " is not under " + origin);
    return page_url.substr(origin.size());
}

// Creates base/leaf and any missing parents, readable by the owner only; an existing directory is
// accepted. A null or empty base throws before any path is built.
std::string make_dir(const char* base, const char* leaf) {
    if (!base || !*base) throw std::runtime_error("no user directory for " + std::string(leaf));
    char* dir = g_build_filename(base, leaf, nullptr);
    std::string result(dir);
    g_free(dir);
    if (g_mkdir_with_parents(result.c_str(), 0700) != 0)
        throw std::runtime_error("cannot create " + result + ": " + std::strerror(errno));
    return result;
}

}  // namespace

LaunchOptions parse_launch_options(int argc, char** argv) {
    LaunchOptions o;
    // Argument 0 is kept but never matched as a switch; unknown arguments are kept and ignored.
    for (int i = 0; i < argc; ++i) {
        o.argv.emplace_back(argv[i]);
        if (i == 0) continue;
        if (std::strcmp(argv[i], "--automation") == 0) o.automation = true;
        if (std::strcmp(argv[i], "--exit-after-load") == 0) o.exit_after_load = true;
    }
    return o;
}

AppContext build_context(LaunchOptions launch) {
    AppContext c;
    c.launch = std::move(launch);
    c.app_id = config::kAppId;
    c.product_name = config::kProductName;
    c.version = config::kVersion;
    c.window_label = config::kWindowLabel;
    c.window_title = config::kWindowTitle;
    c.width = config::kWindowWidth;
    c.height = config::kWindowHeight;
    c.min_width = config::kWindowMinWidth;
    c.min_height = config::kWindowMinHeight;
    c.scheme = config::kScheme;
    c.origin = config::kAppOrigin;
    c.start_page = config::kStartPage;

    // Every check runs before a directory is created, so a bad configuration fails without
    // touching the disk.
    if (c.width < c.min_width || c.height < c.min_height)
        throw std::runtime_error("window size is below its minimum");
    if (!g_application_id_is_valid(c.app_id.c_str()))
        throw std::runtime_error("invalid application identifier " + c.app_id);
    if (c.origin != c.scheme + "://localhost")
        throw std::runtime_error("origin " + c.origin + " does not match scheme " + c.scheme);
    const std::string start = page_path(c.start_page, c.origin);
    if (!assets::find(start)) throw std::runtime_error("start page " + start + " is not in the asset table");

    c.icon_rgba.assign(std::begin(kWindowIcon), std::end(kWindowIcon));

    c.data_dir = make_dir(g_get_user_data_dir(), "brinel");
    c.cache_dir = make_dir(g_get_user_cache_dir(), "brinel");
    return c;
}

}  // namespace brinel::gtk
