// The compiled table against the files it was built from.

#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <regex>

#include "asset_service.hpp"
#include "assets.hpp"
#include "brinel_config.hpp"

namespace fs = std::filesystem;
using namespace brinel;

namespace {

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened yields an empty
// string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// URL path -> file, as the build packs them.
std::map<std::string, fs::path> source_files() {
    std::map<std::string, fs::path> files;
    // Keys are "/" plus the generic relative path, so BRINEL_APP_DIR/js/a.js becomes "/js/a.js".
    for (const auto& e : fs::recursive_directory_iterator(BRINEL_APP_DIR))
        if (e.is_regular_file())
            files["/" + fs::relative(e.path(), BRINEL_APP_DIR).generic_string()] = e.path();
    // lit-html.js is the single file taken from the lit-html directory. Other files there, such as
    // directives/unsafe-html.js, must be absent from the table.
    files["/vendor/lit-html/lit-html.js"] = fs::path(BRINEL_LIT_DIR) / "lit-html.js";
    return files;
}

// A source file as the table holds it: pages and the web application
// manifest get the build's version in place of the placeholder.
std::string packed_form(const std::string& path, std::string body) {
    const auto ends = [&](const std::string& e) {
        return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
    };
    // Only pages and the web manifest are substituted. Every occurrence is replaced, with the
    // search restarting from the beginning after each replacement.
    const bool substituted = ends(".html") || ends(".webmanifest");
    const std::string token = "@BRINEL_VERSION@";
    if (substituted)
        for (auto at = body.find(token); at != std::string::npos; at = body.find(token))
            body.replace(at, token.size(), brinel::config::kVersion);
    return body;
}

// Returns the first header whose name matches exactly, including case. An absent header and an
// empty one both give "".
std::string header(const AssetResponse& r, const std::string& name) {
    for (const auto& [k, v] : r.headers)
        if (k == name) return v;
    return {};
}

}  // namespace

// Every source file must be served with status 200 and its packed body, the type from
// content_type_for, and nosniff. It must carry a policy header exactly when its path ends in
// ".html".
TEST(AssetTable, EveryAppFileRoundTripsWithItsType) {
    const auto files = source_files();
    ASSERT_FALSE(files.empty());
    for (const auto& [path, file] : files) {
        SCOPED_TRACE(path);
        const AssetResponse r = serve_asset(path);
        ASSERT_EQ(r.status, 200);
        EXPECT_EQ(r.body, packed_form(path, slurp(file)));
        EXPECT_EQ(header(r, "Content-Type"), content_type_for(path));
        EXPECT_EQ(header(r, "X-Content-Type-Options"), "nosniff");
        EXPECT_EQ(header(r, "Content-Security-Policy").empty(), path.substr(path.size() - 5) != ".html");
    }
}

// Extensions absent from the case list, such as .htaccess and a file with none, fall to
// application/octet-stream.
TEST(AssetTable, ContentTypesByExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/index.html", "text/html; charset=utf-8"},
        {"/js/a.js", "text/javascript; charset=utf-8"},
        {"/css/a.css", "text/css; charset=utf-8"},
        {"/updates/web-latest.json", "application/json"},
        {"/manifest.webmanifest", "application/manifest+json"},
        {"/icon-192.png", "image/png"},
        {"/a.svg", "image/svg+xml"},
        {"/assets/README.md", "text/plain; charset=utf-8"},
        {"/updates/x.txt", "text/plain; charset=utf-8"},
        {"/updates/.htaccess", "application/octet-stream"},
    };
    for (auto [path, type] : cases) EXPECT_EQ(content_type_for(path), type) << path;
}

// sodium_init returns 0 on first use and 1 if already initialised; only a negative value is a
// failure.
TEST(AssetTable, PolicyHasOneHashPerDistinctScript) {
    ASSERT_GE(sodium_init(), 0);
    // the digests of every script the table holds, recomputed from the source files
    std::set<std::string> digests;
    std::vector<std::string> ordered;
    // Walks the table in its own order, so the expected hashes appear in the same order as in the
    // built policy.
    for (const Asset* a = assets::begin(); a != assets::begin() + assets::count(); ++a) {
        const std::string p(a->path);
        if (p.size() < 3 || p.substr(p.size() - 3) != ".js") continue;
        const std::string vendor = "/vendor/lit-html/";
        // Maps a table path back to its source: the lit-html prefix to the lit-html directory, the
        // precache manifest to the generated directory, and everything else to the app directory.
        // Scripts are not substituted, so the source bytes are the served bytes.
        const fs::path file = p.rfind(vendor, 0) == 0    ? fs::path(BRINEL_LIT_DIR) / p.substr(vendor.size())
                              : p == "/precache-manifest.js" ? fs::path(BRINEL_GEN_DIR) / "precache-manifest.js"
                                                             : fs::path(BRINEL_APP_DIR) / p.substr(1);
        const std::string body = slurp(file);
        ASSERT_FALSE(body.empty()) << file;
        unsigned char d[crypto_hash_sha256_BYTES];
        crypto_hash_sha256(d, reinterpret_cast<const unsigned char*>(body.data()), body.size());
        // A 32-byte digest is 44 base64 characters plus the terminator, which fits in 64.
        char b64[64];
        sodium_bin2base64(b64, sizeof b64, d, sizeof d, sodium_base64_VARIANT_ORIGINAL);
        const std::string source = std::string("'sha256-") + b64 + "'";
        // Two scripts with identical bytes contribute one hash, kept at the position of the first.
        if (digests.insert(source).second) ordered.push_back(source);
    }
    // The whole policy must match character for character, including directive order and the space
    // before each hash.
    std::string expected =
        "default-src 'self'; img-src 'self' data: blob:; style-src 'self'; "
        "style-src-attr 'unsafe-inline'; script-src 'self'";
    for (const auto& s : ordered) expected += " " + s;
    expected += "; script-src-attr 'none'; connect-src 'self'; object-src 'none'; "
                "base-uri 'self'; frame-ancestors 'none'";
    EXPECT_EQ(content_security_policy(), expected);
    EXPECT_EQ(header(serve_asset("/index.html"), "Content-Security-Policy"), expected);
}

// The query and fragment are stripped before lookup, and "/" resolves to the index.
TEST(AssetTable, QueryAndFragmentAreIgnoredAndRootIsTheIndex) {
    const std::string index = serve_asset("/index.html").body;
    EXPECT_EQ(serve_asset("/index.html?v=2#top").body, index);
    EXPECT_EQ(serve_asset("/").body, index);
    EXPECT_EQ(serve_asset("/?x").body, index);
}

// Traversal, percent-encoding, trailing slashes, case changes, a missing or doubled leading slash,
// and unlisted vendor files all miss. Misses still carry nosniff but no policy header.
TEST(AssetTable, AnythingNotInTheTableIs404) {
    for (const char* path : {"/nope.html", "/../CMakeLists.txt", "/js/../index.html", "/js/",
                             "/index.html/", "/INDEX.HTML", "index.html", "//index.html",
                             "/%2e%2e/CMakeLists.txt", "/vendor/lit-html/directives/unsafe-html.js"}) {
        const AssetResponse r = serve_asset(path);
        EXPECT_EQ(r.status, 404) << path;
        EXPECT_EQ(header(r, "X-Content-Type-Options"), "nosniff") << path;
        EXPECT_TRUE(header(r, "Content-Security-Policy").empty()) << path;
    }
}

// find must return the entry's own pointer for every path, and each path must appear once.
// Appending "x" to any path must miss rather than hit a neighbour.
TEST(AssetTable, PerfectHashFindsEveryEntryAndOnlyThose) {
    std::set<std::string_view> seen;
    for (const Asset* a = assets::begin(); a != assets::begin() + assets::count(); ++a) {
        EXPECT_EQ(assets::find(a->path), a);
        EXPECT_TRUE(seen.insert(a->path).second) << a->path;
        std::string other(a->path);
        other += "x";
        EXPECT_EQ(assets::find(other), nullptr);
    }
}

TEST(AssetTable, EveryPlaceShowingTheVersionAgrees) {
    // the one written place
    const std::string module = slurp(fs::path(BRINEL_APP_DIR) / "js/core/version.js");
    std::smatch m;
    // The regex requires the whole line between newlines, and digits and dots only, so a
    // commented-out or differently quoted declaration does not match.
    ASSERT_TRUE(std::regex_search(module, m, std::regex("\nexport const VERSION = '([0-9.]+)';\n")));
    const std::string v = m[1];
    EXPECT_EQ(std::string(brinel::config::kVersion), v);

    const std::string index = serve_asset("/index.html").body;
    EXPECT_NE(index.find("<meta name=\"application-version\" content=\"" + v + "\">"), std::string::npos);
    EXPECT_NE(index.find("<title>Brinel Pro v" + v + "</title>"), std::string::npos);
    EXPECT_NE(index.find("id=\"avVersionBadge\" class=\"version-badge\">v" + v + "</span>"), std::string::npos);
    EXPECT_NE(serve_asset("/manifest.webmanifest").body.find("\"version\": \"" + v + "\""), std::string::npos);
    const std::string release = serve_asset("/precache-manifest.js").body;
    EXPECT_NE(release.find("version: '" + v + "',"), std::string::npos) << release;
    EXPECT_NE(release.find("cacheName: 'brinel-v" + v + "-r1',"), std::string::npos) << release;
    // no placeholder is left anywhere, and no other version is shown
    const std::regex any_version("\\b1\\.[0-9]+\\.[0-9]+\\b");
    // Every served body must be free of the placeholder. In the two substituted files, every x.y.z
    // beginning with "1." must be the current version.
    for (const Asset* a = assets::begin(); a != assets::begin() + assets::count(); ++a) {
        const std::string body = serve_asset(a->path).body;
        EXPECT_EQ(body.find("@BRINEL_VERSION@"), std::string::npos) << a->path;
        const std::string p(a->path);
        if (p == "/index.html" || p == "/manifest.webmanifest") {
            for (auto it = std::sregex_iterator(body.begin(), body.end(), any_version);
                 it != std::sregex_iterator(); ++it)
                EXPECT_EQ(it->str(), v) << p;
        }
    }
}
