/*
 * Finds the user's home and downloads folder without creating anything. user_dirs_environment
 * reads the environment and falls back to the password database, and then to the temporary
 * directory. download_dir_from_user_dirs parses the text of user-dirs.dirs. downloads_folder tries
 * the variable, then the file, then home/Downloads, skipping any candidate that is the home folder
 * itself.
 */
#include "user_dirs.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace brinel {
namespace fs = std::filesystem;

namespace {

// An unset variable and one set to an empty string both come back empty, so the rest of the code
// treats them alike.
std::string env_or_empty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Absolute means starting with '/'; a relative setting counts as unset.
bool absolute(const std::string& p) { return !p.empty() && p.front() == '/'; }

// The same folder, however it is written ("/home/u/", "/home/u/./").
bool same_folder(const fs::path& a, const fs::path& b) {
    // lexically_relative gives "." only for the same normalised path, so "/home/u/./" matches
    // "/home/u". Symlinks are not resolved.
    return a.lexically_normal().lexically_relative(b.lexically_normal()) == ".";
}

}  // namespace

UserDirsEnvironment user_dirs_environment() {
    UserDirsEnvironment env{env_or_empty("HOME"), env_or_empty("XDG_DOWNLOAD_DIR"),
                            env_or_empty("XDG_CONFIG_HOME")};
    // HOME unset or relative: the passwd entry of the real user id is tried, and if that is not
    // absolute either, the system temporary directory is used.
    if (!absolute(env.home)) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) env.home = pw->pw_dir;
        if (!absolute(env.home)) env.home = fs::temp_directory_path().string();
    }
    return env;
}

// Splits the text on '\n'. The condition at <= size also visits a last line that has no newline;
// if the text ends with '\n', that final pass sees an empty line. A line must begin with
// XDG_DOWNLOAD_DIR=" and end with '"'. The size test rejects a line consisting of just the key and
// its opening quote. Values that are neither $HOME-based nor absolute leave any earlier match in
// place.
std::optional<fs::path> download_dir_from_user_dirs(std::string_view text, const fs::path& home) {
    std::optional<fs::path> found;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        constexpr std::string_view key = "XDG_DOWNLOAD_DIR=\"";
        if (line.substr(0, key.size()) != key || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string_view value = line.substr(key.size(), line.size() - key.size() - 1);
        // The last assignment wins, as when the file is sourced.
        if (value.substr(0, 5) == "$HOME" && (value.size() == 5 || value[5] == '/')) {
            // relative_path drops the leading '/', because home / "/Downloads" would discard home.
            // "$HOME/Downloads" → home/Downloads; "$HOME" alone → home.
            const fs::path rest = fs::path(std::string(value.substr(5))).relative_path();
            found = rest.empty() ? home : home / rest;
        }
        else if (!value.empty() && value.front() == '/')
            found = fs::path(std::string(value));
    }
    return found;
}

fs::path downloads_folder(const UserDirsEnvironment& env) {
    const fs::path home = env.home;
    // A candidate equal to home is skipped, so the next source is tried.
    const auto usable = [&](const fs::path& p) { return !same_folder(p, home); };

    if (absolute(env.download_dir) && usable(env.download_dir)) return fs::path(env.download_dir);

    // The setting is read from the file only when $XDG_DOWNLOAD_DIR did not give a usable folder.
    const fs::path config = absolute(env.config_home) ? fs::path(env.config_home) : home / ".config";
    // A missing or unreadable file leaves the stream false and goes straight to the fallback.
    std::ifstream in(config / "user-dirs.dirs");
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        if (auto dir = download_dir_from_user_dirs(text.str(), home); dir && usable(*dir)) return *dir;
    }
    // The fallback is returned without checking that it exists.
    return home / "Downloads";
}

fs::path downloads_folder() { return downloads_folder(user_dirs_environment()); }

}  // namespace brinel
