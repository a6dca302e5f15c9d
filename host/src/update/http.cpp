/*
 * Runs the update service's GET requests through libcurl's easy interface. fetch_text and
 * download_to_file each fill a Transfer with a body sink and hooks. perform then checks the URL
 * with url_allowed, applies the shared policy (protocols, redirects, timeout, size limit, headers)
 * and turns the outcome into an UpdateError. While the transfer runs, libcurl calls Transfer's
 * static callbacks, which read the live status code so that only 2xx bodies are kept, enforce the
 * byte limit and poll for cancellation. Scheme, host and file name come from libcurl's URL parser;
 * package_file_name works on the raw text instead.
 */
#include "update/http.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <mutex>

#include "brinel_config.hpp"
#include "update/log.hpp"

namespace brinel::update {
namespace {

std::string lower(std::string s) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool is_ipv4_loopback(const std::string& host) {
    unsigned a, b, c, d;
    char tail;
    // The trailing %c makes sscanf report 5 when anything follows the fourth number. For example,
    // "127.0.0.1234" reads d=123 and then '4' as the tail, so it is rejected. The dot count and
    // the digits-only test then reject forms that sscanf would accept, such as leading spaces or
    // signs.
    if (std::sscanf(host.c_str(), "%3u.%3u.%3u.%3u%c", &a, &b, &c, &d, &tail) != 4) return false;
    if (std::count(host.begin(), host.end(), '.') != 3) return false;
    if (!std::all_of(host.begin(), host.end(), [](char ch) { return ch == '.' || (ch >= '0' && ch <= '9'); }))
        return false;
    return a == 127 && b <= 255 && c <= 255 && d <= 255;
}

struct UrlParts {
    std::string scheme;
    std::string host;
};

// Both parts are lowercased, and the parse fails when either part is missing. IPv6 hosts keep
// their brackets, so the loopback test compares with "[::1]".
std::optional<UrlParts> split_url(std::string_view url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
    if (!handle) return std::nullopt;
    const std::string text(url);
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
    UrlParts parts;
    for (auto [part, out] : {std::pair{CURLUPART_SCHEME, &parts.scheme}, std::pair{CURLUPART_HOST, &parts.host}}) {
        char* value = nullptr;
        if (curl_url_get(handle.get(), part, &value, 0) != CURLUE_OK) return std::nullopt;
        *out = lower(value);
        curl_free(value);
    }
    return parts;
}

bool is_loopback_http(std::string_view url) {
    const auto parts = split_url(url);
    if (!parts || parts->scheme != "http") return false;
    const auto& h = parts->host;
    return h == "localhost" || h == "[::1]" || is_ipv4_loopback(h);
}

// Uses a larger unit only for exact multiples: 5242880 gives "5 MiB", 2048 gives "2 KiB" and 1536
// gives "1536 bytes".
std::string size_text(std::uint64_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

void global_init() {
    static std::once_flag once;
    // If the lambda throws, std::call_once does not mark the flag, so a later transfer tries
    // curl_global_init again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw UpdateError("libcurl failed to initialise");
    });
}

// One GET with the shared policy; the body goes to `sink`.
struct Transfer {
    std::function<bool(const char*, std::size_t)> sink;  // false aborts
    std::function<void()> headers_done;
    std::function<bool()> cancelled;
    CURL* curl = nullptr;
    std::uint64_t received = 0;
    std::uint64_t limit = 0;
    bool too_large = false;
    bool sink_failed = false;

    long status() const {
        long code = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

    // Returning anything other than n makes libcurl stop with a write error. perform checks
    // too_large and sink_failed to tell those stops apart from transport failures. received counts
    // every byte delivered here, including discarded non-2xx bodies.
    static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self_ptr) {
        auto& self = *static_cast<Transfer*>(self_ptr);
        const std::size_t n = size * count;
        self.received += n;
        const long code = self.status();
        if (code < 200 || code > 299) return n;  // error bodies are counted, not kept
        if (self.received > self.limit) {
            self.too_large = true;
            return 0;
        }
        if (!self.sink(data, n)) {
            self.sink_failed = true;
            return 0;
        }
        return n;
    }

    static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* self_ptr) {
        auto& self = *static_cast<Transfer*>(self_ptr);
        const std::size_t n = size * count;
        // A blank line ends one header block. Interim answers and followed redirects each produce
        // a block of their own, so headers_done fires only when the current status is 2xx.
        const bool blank = (n == 2 && data[0] == '\r' && data[1] == '\n') || (n == 1 && data[0] == '\n');
        if (blank) {
            const long code = self.status();
            if (code >= 200 && code <= 299 && self.headers_done) self.headers_done();
        }
        return n;
    }

    static int on_progress(void* self_ptr, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto& self = *static_cast<Transfer*>(self_ptr);
        // A nonzero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK; libcurl only calls
        // this because CURLOPT_NOPROGRESS is set to 0 below.
        return self.cancelled && self.cancelled() ? 1 : 0;
    }
};

void perform(const std::string& url, bool allow_loopback_http, std::chrono::milliseconds timeout, Transfer& t,
             bool want_json) {
    // The URL is checked before libcurl is even initialised, so a refused address never causes
    // network activity.
    if (!url_allowed(url, allow_loopback_http))
        throw UpdateError("refused to fetch " + redact_url(url) + ": only https addresses are allowed");
    global_init();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) throw UpdateError("libcurl failed to start a transfer");
    t.curl = curl.get();
    const bool loopback = allow_loopback_http && is_loopback_http(url);
    // Clamped to at least 1 ms because CURLOPT_TIMEOUT_MS with 0 means no timeout at all.
    const long ms = static_cast<long>(std::max<std::chrono::milliseconds::rep>(1, timeout.count()));
    char error[CURL_ERROR_SIZE] = {};
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
    // release/reset keeps the list owned by the unique_ptr across appends, since each append
    // returns the head of the list.
    headers.reset(curl_slist_append(headers.release(), "Cache-Control: no-cache"));
    if (want_json) headers.reset(curl_slist_append(headers.release(), "Accept: application/json"));
    const std::string agent = std::string(config::kProductName) + "/" + config::kVersion;

    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    // The starting URL may be http only for loopback. Redirects are limited to https, so a
    // redirect to http fails with CURLE_UNSUPPORTED_PROTOCOL, which the error mapping below
    // reports.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, loopback ? "http,https" : "https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, ms);
    // Keeps libcurl from using signals for timeouts, which matters when transfers run off the main
    // thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Lets libcurl refuse early when the announced Content-Length is above the limit. on_body
    // covers bodies whose size is not announced.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limit));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Transfer::on_progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    // Keeps a proxy set in the environment from receiving loopback requests.
    if (loopback) curl_easy_setopt(h, CURLOPT_NOPROXY, "*");

    const CURLcode rc = curl_easy_perform(h);
    char* effective = nullptr;
    curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
    const std::string where = redact_url(effective ? effective : url);
    const long code = t.status();

    // Checked first because an oversize stop in on_body shows up as a write error in rc.
    if (t.too_large || rc == CURLE_FILESIZE_EXCEEDED) {
        log_line("GET " + where + " -> HTTP " + std::to_string(code) + ", refused: larger than " +
                 std::to_string(t.limit) + " bytes");
        throw UpdateError("refused " + where + ": larger than the limit of " + size_text(t.limit));
    }
    if (rc != CURLE_OK) {
        const std::string reason = error[0] ? error : curl_easy_strerror(rc);
        log_line("GET " + where + " failed: " + reason);
        // A sink failure also surfaces as a write error, so it is tested before the cancel and
        // protocol cases.
        if (t.sink_failed) throw UpdateError("cannot write the update package to disk");
        if (rc == CURLE_ABORTED_BY_CALLBACK) throw UpdateError("the update transfer was cancelled");
        if (rc == CURLE_UNSUPPORTED_PROTOCOL)
            throw UpdateError("refused to follow " + where + ": redirects are followed only to https");
        throw UpdateError("cannot reach the update server: " + reason);
    }
    log_line("GET " + where + " -> HTTP " + std::to_string(code) + ", " + std::to_string(t.received) + " bytes");
    if (code < 200 || code > 299)
        throw UpdateError("the update server answered HTTP " + std::to_string(code) + " for " + where);
}

}  // namespace

bool url_allowed(std::string_view url, bool allow_loopback_http) {
    const auto parts = split_url(url);
    if (!parts) return false;
    if (parts->scheme == "https") return !parts->host.empty();
    return allow_loopback_http && is_loopback_http(url);
}

std::string url_file_name(std::string_view url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
    if (!handle) return {};
    const std::string text(url);
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return {};
    char* value = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_PATH, &value, CURLU_URLDECODE) != CURLUE_OK) return {};
    const std::string path(value);
    curl_free(value);
    return path.substr(path.rfind('/') + 1);
}

std::string fetch_text(const std::string& url, bool allow_loopback_http, std::chrono::milliseconds timeout,
                       std::uint64_t limit, const std::function<bool()>& cancelled) {
    std::string body;
    Transfer t;
    t.limit = limit;
    t.cancelled = cancelled;
    t.sink = [&body](const char* data, std::size_t n) {
        body.append(data, n);
        return true;
    };
    perform(url, allow_loopback_http, timeout, t, true);
    return body;
}

void download_to_file(const std::string& url, bool allow_loopback_http, const std::filesystem::path& file,
                      std::chrono::milliseconds timeout, std::uint64_t limit,
                      const DownloadObserver& observer) {
    // O_EXCL fails when the path already exists, and O_NOFOLLOW fails when the path is a symbolic
    // link, so the download only ever writes a new file.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw UpdateError("cannot create the update package file");
    // On success the FILE owns fd, and fclose closes it; on failure fd is still open, so it is
    // closed by hand.
    std::unique_ptr<FILE, decltype(&std::fclose)> out(::fdopen(fd, "wb"), std::fclose);
    if (!out) {
        ::close(fd);
        throw UpdateError("cannot create the update package file");
    }
    Transfer t;
    t.limit = limit;
    bool started = false;
    t.cancelled = observer.cancelled;
    // The started flag keeps the observer's started hook to one call. libcurl reports a length of
    // -1 when the server announces none, and that is passed on as an empty total.
    t.headers_done = [&] {
        if (started) return;
        started = true;
        curl_off_t length = -1;
        curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (observer.started)
            observer.started(length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length))
                                         : std::nullopt);
    };
    t.sink = [&](const char* data, std::size_t n) {
        if (std::fwrite(data, 1, n, out.get()) != n) return false;
        if (observer.chunk) observer.chunk(n);
        return true;
    };
    perform(url, allow_loopback_http, timeout, t, false);
    // Flushes the stdio buffer and then fsyncs the descriptor that the FILE still owns, so the
    // package is on disk before the caller uses it.
    if (std::fflush(out.get()) != 0 || ::fsync(fd) != 0) throw UpdateError("cannot write the update package to disk");
    // If no 2xx header block was seen, started is reported once at the end, with the byte count as
    // the total.
    if (!started && observer.started) observer.started(t.received);
}

std::string package_file_name(std::string_view url) {
    std::string_view path = url.substr(0, url.find_first_of("?#"));
    if (const auto scheme = path.find("://"); scheme != std::string_view::npos) {
        path.remove_prefix(scheme + 3);
        const auto slash = path.find('/');
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
    }
    const std::string_view segment = path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
    std::string name;
    for (const char c : segment) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        // Percent escapes are not decoded, so "a%20b.zip" becomes "a_20b.zip".
        name += ok ? c : '_';
    }
    while (!name.empty() && name.front() == '.') name.erase(0, 1);
    // Keeps the last 120 characters so that the extension survives. Cutting from the front can
    // expose a new leading dot, which the next loop removes.
    if (name.size() > 120) name.erase(0, name.size() - 120);  // keep the extension
    while (!name.empty() && name.front() == '.') name.erase(0, 1);
    // Names made only of '_' and '.' fall back to "update-package"; for example, a segment "%%%"
    // becomes "___".
    if (name.empty() || std::all_of(name.begin(), name.end(), [](char c) { return c == '_' || c == '.'; }))
        return "update-package";
    return name;
}

}  // namespace brinel::update
