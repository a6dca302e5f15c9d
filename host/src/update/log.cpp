/*
 * Writes update diagnostics to stderr and strips user information, query and fragment from URLs
 * before they are shown.
 */
#include "update/log.hpp"

#include <iostream>
#include <mutex>

namespace brinel::update {

void log_line(std::string_view message) {
    // The function-local mutex serialises writers so lines from worker threads do not interleave,
    // and std::endl flushes each line.
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    std::cerr << "[brinel update] " << message << std::endl;
}

std::string redact_url(std::string_view url) {
    std::string_view rest = url;
    std::string out;
    if (const auto scheme = rest.find("://"); scheme != std::string_view::npos) {
        out.append(rest.substr(0, scheme + 3));
        rest.remove_prefix(scheme + 3);
    }
    const auto authority_end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authority_end);
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    out.append(authority);
    if (authority_end != std::string_view::npos) {
        std::string_view path = rest.substr(authority_end);
        path = path.substr(0, path.find_first_of("?#"));
        out.append(path);
    }
    return out;
}

}  // namespace brinel::update
