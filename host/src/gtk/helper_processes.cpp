/*
 * Reads /proc and trial-runs bubblewrap to answer two questions about WebKit's helpers.
 * helper_processes_running loads every process's stat line into a pid map. For each live process
 * named like a WebKit helper or bwrap, it walks the parent chain and reports whether the chain
 * reaches this process. sandbox_usable checks that bwrap and xdg-dbus-proxy are on PATH, then runs
 * true inside a bwrap sandbox and reports the outcome.
 */
#include "gtk/helper_processes.hpp"

#include <glib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace brinel::gtk {
namespace {

// state keeps '?' until a stat line is parsed.
struct ProcInfo {
    pid_t parent = 0;
    std::string name;
    char state = '?';
};

// /proc/<pid>/stat: "pid (comm) state ppid ..."; comm may hold spaces and
// parentheses, so it ends at the last ')'.
bool read_stat(pid_t pid, ProcInfo* info) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(in, text)) return false;
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    info->name = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 1));
    long parent = 0;
    // After comm come the one-letter state and the parent pid: for "12 (a) b) S 1 ...", comm is
    // "a) b", state is 'S' and parent is 1.
    rest >> info->state >> parent;
    info->parent = static_cast<pid_t>(parent);
    return static_cast<bool>(rest);
}

bool is_webkit_helper(const std::string& name) {
    // comm is cut to 15 characters: "WebKitWebProces", "WebKitNetworkPr".
    return name.rfind("WebKit", 0) == 0 || name == "bwrap";
}

}  // namespace

bool helper_processes_running() {
    std::map<pid_t, ProcInfo> all;
    GDir* dir = g_dir_open("/proc", 0, nullptr);
    if (!dir) return false;
    while (const char* entry = g_dir_read_name(dir)) {
        char* end = nullptr;
        const long pid = std::strtol(entry, &end, 10);
        // Only all-digit names are processes; entries such as self or sys leave end on a letter
        // and are skipped.
        if (!end || *end || pid <= 0) continue;
        ProcInfo info;
        if (read_stat(static_cast<pid_t>(pid), &info)) all[static_cast<pid_t>(pid)] = info;
    }
    g_dir_close(dir);

    const pid_t self = getpid();
    for (const auto& [pid, info] : all) {
        // A zombie has ended; it only waits to be reaped.
        if (info.state == 'Z' || info.state == 'X' || !is_webkit_helper(info.name)) continue;
        // Follows parent pids through the map; reaching pid 1, or a parent that is not in the map,
        // ends the walk without a match.
        for (pid_t up = info.parent; up > 1;) {
            if (up == self) return true;
            const auto it = all.find(up);
            if (it == all.end()) break;
            up = it->second.parent;
        }
    }
    return false;
}

bool sandbox_usable(std::string* why) {
    char* bwrap = g_find_program_in_path("bwrap");
    char* proxy = g_find_program_in_path("xdg-dbus-proxy");
    // Copied because argv below still needs the path after the GLib string is freed.
    const std::string bwrap_path = bwrap ? bwrap : "";
    const bool have_proxy = proxy != nullptr;
    g_free(bwrap);
    g_free(proxy);
    if (bwrap_path.empty()) {
        if (why) *why = "bwrap (Debian package bubblewrap) is not installed";
        return false;
    }
    if (!have_proxy) {
        if (why) *why = "xdg-dbus-proxy (Debian package xdg-dbus-proxy) is not installed";
        return false;
    }
    // Falls back to /bin/true without checking that it exists.
    const char* true_program = g_file_test("/usr/bin/true", G_FILE_TEST_IS_EXECUTABLE) ? "/usr/bin/true" : "/bin/true";
    // The trial mirrors WebKit's setup: a read-only root, fresh /proc, /dev and /tmp, new pid,
    // uts, ipc and network namespaces, a cgroup one where allowed, and --die-with-parent.
    std::vector<const char*> argv = {bwrap_path.c_str(), "--unshare-pid", "--unshare-uts", "--unshare-ipc",
                                     "--unshare-net", "--unshare-cgroup-try", "--die-with-parent",
                                     "--ro-bind", "/", "/", "--proc", "/proc", "--dev", "/dev",
                                     "--tmpfs", "/tmp", "--", true_program, nullptr};
    gchar* err = nullptr;
    gint status = 0;
    GError* error = nullptr;
    const gboolean ran = g_spawn_sync(nullptr, const_cast<gchar**>(argv.data()), nullptr,
                                      G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr, nullptr, &err, &status, &error);
    std::string message;
    bool ok = false;
    if (!ran) {
        message = std::string("cannot run bwrap: ") + error->message;
        g_error_free(error);
    } else if (!g_spawn_check_wait_status(status, nullptr)) {
        message = "bwrap cannot set up a sandbox here";
        // bwrap's trailing newlines and spaces are trimmed so the reason stays on one line.
        if (err && *err) {
            std::string detail = err;
            while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' ')) detail.pop_back();
            message += ": " + detail;
        }
    } else {
        ok = true;
    }
    g_free(err);
    // why is written only on failure; a success leaves the caller's string as it was.
    if (!ok && why) *why = message;
    return ok;
}

}  // namespace brinel::gtk
