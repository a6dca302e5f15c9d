// HTTPS transfers of the update service (libcurl).
//
// Only https is fetched. Plain http to a loopback host (127.0.0.0/8, ::1,
// localhost) is allowed only where the caller says so: builds configured with
// BRINEL_UPDATE_ALLOW_LOOPBACK_HTTP (tests serving releases locally). Redirects
// are followed only to https. Every response is logged: URL (without query and user
// information), status and size.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brinel::update {

// True for an https URL; with allow_loopback_http also for an http URL whose
// host is a loopback address.
bool url_allowed(std::string_view url, bool allow_loopback_http);

// The last segment of the URL's path, percent-decoded ("" when there is none
// or the URL does not parse): the file name a package is published under.
std::string url_file_name(std::string_view url);

// GETs a small document. Throws UpdateError on a refused URL, a transport
// failure, a status other than 2xx, or a body above `limit` bytes.
// `cancelled`, when given, is polled during the transfer; true aborts it.
std::string fetch_text(const std::string& url, bool allow_loopback_http, std::chrono::milliseconds timeout,
                       std::uint64_t limit, const std::function<bool()>& cancelled = {});

struct DownloadObserver {
    // Once, when the response headers of the final 2xx answer arrived; the
    // total is empty when the server does not announce it.
    std::function<void(std::optional<std::uint64_t> total)> started;
    // Each block of bytes written to the file.
    std::function<void(std::size_t bytes)> chunk;
    // Polled during the transfer; true aborts it.
    std::function<bool()> cancelled;
};

// Streams a GET into `file`, which must not exist yet (created 0600). Throws
// UpdateError as fetch_text does; the partial file is left to the caller.
void download_to_file(const std::string& url, bool allow_loopback_http, const std::filesystem::path& file,
                      std::chrono::milliseconds timeout, std::uint64_t limit,
                      const DownloadObserver& observer);

// A safe file name for the package, taken from the last path segment of its
// URL: only letters, digits, '.', '_' and '-', never starting with '.', at
// most 120 characters; "update-package" when nothing usable remains.
std::string package_file_name(std::string_view url);

}  // namespace brinel::update
