/*
 * Turns a request target into a full response. The query and fragment are cut off, the path is
 * looked up in the compiled table, the entry is decompressed, and the content type is picked from
 * the path's extension. A missing entry gives 404 and an entry that fails to decompress gives 500,
 * each with a plain-text body. Every response carries Content-Type and nosniff headers. HTML
 * answered with 200 also gets the content-security policy, which is built once from the table's
 * script hashes.
 */
#include "asset_service.hpp"

#include "assets.hpp"

namespace brinel {
namespace {

bool ends_with(std::string_view s, std::string_view suffix) noexcept {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool is_html(std::string_view path) noexcept { return ends_with(path, ".html"); }

}  // namespace

std::string_view content_type_for(std::string_view path) noexcept {
    struct Kind { std::string_view ext, type; };
    static constexpr Kind kinds[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".woff2", "font/woff2"},
        {".md", "text/plain; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
    };
    for (const auto& k : kinds)
        if (ends_with(path, k.ext)) return k.type;
    return "application/octet-stream";
}

std::string build_policy(const std::vector<std::string_view>& script_sources) {
    std::string p =
        "default-src 'self'; img-src 'self' data: blob:; style-src 'self'; "
        "style-src-attr 'unsafe-inline'; script-src 'self'";
    // Each hash source goes after 'self' inside the script-src directive, separated by a space. An
    // empty list leaves plain script-src 'self'.
    for (auto s : script_sources) {
        p += ' ';
        p += s;
    }
    p += "; script-src-attr 'none'; connect-src 'self'; "
         "object-src 'none'; base-uri 'self'; frame-ancestors 'none'";
    return p;
}

const std::string& content_security_policy() {
    // This local static is built on the first call and then returned by reference for the rest of
    // the run, so the table's hashes are read only once.
    static const std::string policy = build_policy(assets::script_hash_sources());
    return policy;
}

std::string_view request_path(std::string_view target) noexcept {
    // Everything from the first '?' or '#' onward is dropped, so "/app.js?v=2#top" becomes
    // "/app.js". An empty remainder or a bare "/" becomes the index page.
    const auto cut = target.find_first_of("?#");
    if (cut != std::string_view::npos) target = target.substr(0, cut);
    if (target == "/" || target.empty()) return "/index.html";
    return target;
}

AssetResponse serve_asset(std::string_view target) {
    AssetResponse r;
    const std::string_view path = request_path(target);
    const Asset* asset = assets::find(path);
    std::optional<std::string> body;
    if (asset) body = assets::inflate(*asset);
    if (!body) {
        // A non-null asset at this point means inflate failed, which is the 500 case. A null asset
        // is the 404 case.
        r.status = asset ? 500 : 404;
        r.reason = asset ? "Internal Server Error" : "Not Found";
        r.content_type = "text/plain; charset=utf-8";
        r.body = asset ? "damaged asset\n" : "not found\n";
    } else {
        r.status = 200;
        r.reason = "OK";
        r.content_type = std::string(content_type_for(path));
        r.body = std::move(*body);
    }
    r.headers.emplace_back("Content-Type", r.content_type);
    r.headers.emplace_back("X-Content-Type-Options", "nosniff");
    // Only a successful HTML page gets the policy. Error bodies are plain text and carry none.
    if (r.status == 200 && is_html(path))
        r.headers.emplace_back("Content-Security-Policy", content_security_policy());
    return r;
}

}  // namespace brinel
