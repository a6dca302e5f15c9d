// Build-time asset packer.
//
//   brinel-packer <manifest> <out-dir> <version> <cache-revision>
//
// The manifest has one "<url-path>\t<file>" line per asset. Every file is
// brotli-compressed into <out-dir>/blobs/, every script gets its SHA-256 for
// the content-security policy, and <out-dir>/assets_table.cpp receives the
// table with a perfect-hash index (seed + per-bucket displacement). Any
// duplicate path or unreadable file stops the build with a message naming it.
//
// Release data, generated here so that nothing is kept by hand:
// - "@BRINEL_VERSION@" in HTML pages and the web application manifest is
//   replaced by <version> (scripts are packed exactly as they are);
// - "/precache-manifest.js" (also written to <out-dir>) sets
//   self.BRINEL_RELEASE = {version, cacheName, coreAssets} for the service
//   worker: cacheName is "brinel-v<version>-r<cache-revision>", coreAssets
//   what the start page loads (see precache_list()).

#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../src/phash.hpp"

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string path;
    fs::path file;
    std::string raw;
    std::string packed;
    std::string digest_b64;
};

[[noreturn]] void fail(const std::string& msg) {
    std::cerr << "brinel-packer: error: " << msg << "\n";
    std::exit(1);
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) fail("cannot read " + p.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) fail("cannot read " + p.string());
    return ss.str();
}

void write_if_changed(const fs::path& p, const std::string& content) {
    std::error_code ec;
    if (fs::exists(p, ec)) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        if (ss.str() == content) return;
    }
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) fail("cannot write " + p.string());
}

std::string brotli(const std::string& raw) {
    // Photos barely shrink and quality 11 is slow on megabytes; text gets the best.
    const int quality = raw.size() > (1u << 20) ? 9 : BROTLI_MAX_QUALITY;
    std::size_t size = BrotliEncoderMaxCompressedSize(raw.size());
    if (size == 0) size = raw.size() + 1024;
    std::string out(size, '\0');
    if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                               reinterpret_cast<const std::uint8_t*>(raw.data()), &size,
                               reinterpret_cast<std::uint8_t*>(out.data())))
        fail("brotli compression failed");
    out.resize(size);
    return out;
}

std::string sha256_b64(const std::string& raw) {
    unsigned char d[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(d, reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
    char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(b64, sizeof b64, d, sizeof d, sodium_base64_VARIANT_ORIGINAL);
    return b64;
}

bool is_script(const std::string& path) {
    auto ends = [&](const char* s) {
        const std::string e(s);
        return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
    };
    return ends(".js") || ends(".mjs");
}

std::string cpp_string(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

bool ends_with(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string js_string(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

// "/a/b/../c.js" -> "/a/c.js"; fails on a path that climbs above the root.
std::string normalise(const std::string& path) {
    std::vector<std::string> parts;
    std::istringstream in(path);
    std::string part;
    while (std::getline(in, part, '/')) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (parts.empty()) fail("reference above the root: " + path);
            parts.pop_back();
        } else {
            parts.push_back(part);
        }
    }
    std::string out;
    for (auto& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

// `ref` as written in the asset at `from` (a URL path), as a URL path.
std::string resolve(const std::string& from, const std::string& ref) {
    if (!ref.empty() && ref[0] == '/') return normalise(ref);
    return normalise(from.substr(0, from.rfind('/') + 1) + ref);
}

// The value of attribute `name` in one tag, or "".
std::string attribute(const std::string& tag, const std::string& name) {
    const std::regex re("\\s" + name + "\\s*=\\s*\"([^\"]*)\"", std::regex::icase);
    std::smatch m;
    return std::regex_search(tag, m, re) ? m[1].str() : std::string();
}

// Specifiers of a module's static imports and re-exports: statements that
// begin a line or follow a ";". Dynamic import() is not followed: such
// modules load on demand (the desktop updater, which the web never loads).
std::vector<std::string> static_imports(const std::string& source) {
    static const std::regex statement(
        "\\b(?:import|export)\\b(?:[^;'\"]*?\\bfrom\\s*|\\s*)['\"]([^'\"]+)['\"]");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), statement); it != std::sregex_iterator(); ++it) {
        auto at = static_cast<std::size_t>(it->position(0));
        while (at > 0 && (source[at - 1] == ' ' || source[at - 1] == '\t')) --at;
        if (at == 0 || source[at - 1] == '\n' || source[at - 1] == ';') found.push_back((*it)[1].str());
    }
    return found;
}

// What the service worker caches at installation, in this order: the start
// page ("./" and "./index.html"), the web application manifest and the root
// icons ("/icon-*.png"); the style sheets index.html links, in page order,
// then every other style sheet under /css/ that no other page links (the
// print style sheet); every module reachable from the page's scripts through
// static imports, sorted; the gallery images ("/assets/img-<10 hex>.png").
// A reference to something not in the table stops the build.
std::vector<std::string> precache_list(const std::map<std::string, const std::string*>& table) {
    std::vector<std::string> list;
    std::set<std::string> listed;
    const auto add = [&](const std::string& path) {
        if (listed.insert(path).second) list.push_back("." + path);
    };
    const auto index = table.find("/index.html");
    if (index == table.end()) fail("the table has no /index.html");
    list.push_back("./");
    add("/index.html");
    if (table.count("/manifest.webmanifest")) add("/manifest.webmanifest");
    static const std::regex icon("^/icon-[^/]*\\.png$"), image("^/assets/img-[0-9a-f]{10}\\.png$");
    for (const auto& [path, raw] : table)
        if (std::regex_match(path, icon)) add(path);

    static const std::regex link_tag("<link\\b[^>]*>", std::regex::icase), script_tag("<script\\b[^>]*>", std::regex::icase);
    const auto require = [&](const std::string& from, const std::string& ref) {
        const std::string path = resolve(from, ref);
        if (!table.count(path)) fail(from + " refers to " + ref + ", which is not in the table");
        return path;
    };
    std::set<std::string> linked_elsewhere;
    for (const auto& [page, raw] : table) {
        if (!ends_with(page, ".html")) continue;
        for (auto it = std::sregex_iterator(raw->begin(), raw->end(), link_tag); it != std::sregex_iterator(); ++it) {
            const std::string tag = it->str();
            if (attribute(tag, "rel") != "stylesheet") continue;
            const std::string sheet = require(page, attribute(tag, "href"));
            if (page == "/index.html") add(sheet);
            else linked_elsewhere.insert(sheet);
        }
    }
    for (const auto& [path, raw] : table)
        if (path.rfind("/css/", 0) == 0 && ends_with(path, ".css") && !linked_elsewhere.count(path)) add(path);

    std::set<std::string> modules;
    std::vector<std::string> todo;
    const std::string& page = *index->second;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), script_tag); it != std::sregex_iterator(); ++it) {
        const std::string src = attribute(it->str(), "src");
        if (!src.empty()) todo.push_back(require("/index.html", src));
    }
    while (!todo.empty()) {
        const std::string module = todo.back();
        todo.pop_back();
        if (!modules.insert(module).second) continue;
        for (const auto& specifier : static_imports(*table.at(module))) {
            if (specifier.rfind("./", 0) != 0 && specifier.rfind("../", 0) != 0 && specifier[0] != '/')
                fail(module + " imports the bare specifier " + specifier);
            todo.push_back(require(module, specifier));
        }
    }
    for (const auto& m : modules) add(m);
    for (const auto& [path, raw] : table)
        if (std::regex_match(path, image)) add(path);
    return list;
}

std::string release_module(const std::string& version, const std::string& cache_name,
                           const std::vector<std::string>& assets) {
    std::ostringstream js;
    js << "// Generated by brinel-packer at build time. Do not edit.\n"
       << "self.BRINEL_RELEASE = Object.freeze({\n"
       << "  version: " << js_string(version) << ",\n"
       << "  cacheName: " << js_string(cache_name) << ",\n"
       << "  coreAssets: Object.freeze([\n";
    for (const auto& a : assets) js << "    " << js_string(a) << ",\n";
    js << "  ]),\n});\n";
    return js.str();
}

struct PerfectHash {
    std::uint32_t seed = 0;
    std::vector<std::uint32_t> displacement;
    std::vector<std::uint32_t> slots;
};

// Hash-and-displace: keys go into buckets by the seeded hash; buckets are
// placed largest first, each searching a displacement that sends all of its
// keys to free slots. A new seed is drawn if a bucket cannot be placed.
PerfectHash build_perfect_hash(const std::vector<std::string>& keys) {
    const auto n = static_cast<std::uint32_t>(keys.size());
    PerfectHash ph;
    if (n == 0) {
        ph.displacement = {0};
        ph.slots = {0};
        return ph;
    }
    const std::uint32_t buckets = std::max<std::uint32_t>(1, n / 2);
    for (std::uint32_t seed = 1; seed < 10000; ++seed) {
        std::vector<std::vector<std::uint32_t>> members(buckets);
        for (std::uint32_t i = 0; i < n; ++i) members[brinel::phash(seed, keys[i]) % buckets].push_back(i);
        std::vector<std::uint32_t> order(buckets);
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(),
                         [&](auto a, auto b) { return members[a].size() > members[b].size(); });
        std::vector<std::uint32_t> disp(buckets, 0);
        std::vector<std::int64_t> slot_of(n, -1);
        bool ok = true;
        for (std::uint32_t b : order) {
            if (members[b].empty()) continue;
            bool placed = false;
            for (std::uint32_t d = 1; d < 200000 && !placed; ++d) {
                std::set<std::uint32_t> taken;
                bool clash = false;
                for (std::uint32_t k : members[b]) {
                    const std::uint32_t s = brinel::phash(d, keys[k]) % n;
                    if (slot_of[s] != -1 || !taken.insert(s).second) { clash = true; break; }
                }
                if (clash) continue;
                for (std::uint32_t k : members[b]) slot_of[brinel::phash(d, keys[k]) % n] = k;
                disp[b] = d;
                placed = true;
            }
            if (!placed) { ok = false; break; }
        }
        if (!ok) continue;
        ph.seed = seed;
        ph.displacement = disp;
        ph.slots.resize(n);
        for (std::uint32_t s = 0; s < n; ++s) ph.slots[s] = static_cast<std::uint32_t>(slot_of[s]);
        return ph;
    }
    fail("no perfect hash found for the asset paths");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: brinel-packer <manifest> <out-dir> <version> <cache-revision>\n";
        return 2;
    }
    if (sodium_init() < 0) fail("libsodium failed to initialise");
    const fs::path manifest = argv[1];
    const fs::path out_dir = argv[2];
    const std::string version = argv[3];
    const std::string cache_name = "brinel-v" + version + "-r" + argv[4];
    if (!std::regex_match(version, std::regex("[0-9]+(\\.[0-9]+)*"))) fail("not a version: " + version);
    if (!std::regex_match(std::string(argv[4]), std::regex("[0-9]+"))) fail("not a cache revision: " + std::string(argv[4]));
    const std::string release_path = "/precache-manifest.js";

    std::vector<Entry> entries;
    std::map<std::string, fs::path> seen;
    {
        std::istringstream lines(read_file(manifest));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty()) continue;
            const auto tab = line.find('\t');
            if (tab == std::string::npos) fail("bad manifest line: " + line);
            Entry e;
            e.path = line.substr(0, tab);
            e.file = line.substr(tab + 1);
            if (e.path.empty() || e.path[0] != '/') fail("asset path must start with '/': " + e.path);
            if (e.path == release_path) fail(e.path + " is generated; remove " + e.file.string());
            if (auto it = seen.find(e.path); it != seen.end())
                fail("duplicate asset path " + e.path + " (from " + it->second.string() + " and " +
                     e.file.string() + ")");
            seen.emplace(e.path, e.file);
            entries.push_back(std::move(e));
        }
    }
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.path < b.path; });

    const fs::path blob_dir = out_dir / "blobs";
    fs::create_directories(blob_dir);
    for (auto& e : entries) {
        std::error_code ec;
        if (!fs::is_regular_file(e.file, ec)) fail("not a readable file: " + e.file.string());
        e.raw = read_file(e.file);
        if (ends_with(e.path, ".html") || ends_with(e.path, ".webmanifest"))
            e.raw = replace_all(e.raw, "@BRINEL_VERSION@", version);
    }
    {
        std::map<std::string, const std::string*> table;
        for (const auto& e : entries) table.emplace(e.path, &e.raw);
        Entry release;
        release.path = release_path;
        release.file = out_dir / "precache-manifest.js";
        release.raw = release_module(version, cache_name, precache_list(table));
        write_if_changed(release.file, release.raw);
        entries.push_back(std::move(release));
        std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.path < b.path; });
    }
    for (auto& e : entries) {
        e.packed = brotli(e.raw);
        e.digest_b64 = sha256_b64(e.raw);
    }

    std::vector<std::string> keys;
    for (auto& e : entries) keys.push_back(e.path);
    const PerfectHash ph = build_perfect_hash(keys);

    std::ostringstream cpp;
    cpp << "// Generated by brinel-packer from the front-end sources. Do not edit.\n"
        << "#include \"assets_table.hpp\"\n\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const fs::path blob = fs::absolute(blob_dir / ("asset" + std::to_string(i) + ".br"));
        write_if_changed(blob, entries[i].packed);
        // sha256 in the comment: a changed asset changes this file and forces a rebuild
        cpp << "// " << entries[i].path << " sha256-" << entries[i].digest_b64 << "\n"
            << "__asm__(\".section .rodata\\n.balign 16\\n.local brinel_asset_" << i << "\\n"
            << "brinel_asset_" << i << ":\\n.incbin \\\"" << blob.string()
            << "\\\"\\n.byte 0\\n.previous\\n\");\n"
            << "extern \"C\" const unsigned char brinel_asset_" << i << "[] __attribute__((visibility(\"hidden\")));\n";
    }
    cpp << "\nnamespace brinel::table {\n\n";
    cpp << "const Asset kAssets[] = {\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
        cpp << "    {" << cpp_string(entries[i].path) << ", brinel_asset_" << i << ", "
            << entries[i].packed.size() << "u, " << entries[i].raw.size() << "u},\n";
    if (entries.empty()) cpp << "    {\"\", nullptr, 0u, 0u},\n";
    cpp << "};\nconst std::size_t kAssetCount = " << entries.size() << ";\n";
    cpp << "const std::uint32_t kSeed = " << ph.seed << "u;\n";
    cpp << "const std::uint32_t kBucketCount = " << ph.displacement.size() << "u;\n";
    cpp << "const std::uint32_t kDisplacement[] = {";
    for (auto d : ph.displacement) cpp << d << "u,";
    cpp << "};\nconst std::uint32_t kSlots[] = {";
    for (auto s : ph.slots) cpp << s << "u,";
    cpp << "};\n";

    std::vector<std::string> hashes;
    std::set<std::string> distinct;
    for (auto& e : entries)
        if (is_script(e.path) && distinct.insert(e.digest_b64).second)
            hashes.push_back("'sha256-" + e.digest_b64 + "'");
    cpp << "const char* const kScriptHashes[] = {\n";
    for (auto& h : hashes) cpp << "    " << cpp_string(h) << ",\n";
    if (hashes.empty()) cpp << "    nullptr,\n";
    cpp << "};\nconst std::size_t kScriptHashCount = " << hashes.size() << ";\n\n}  // namespace brinel::table\n";

    write_if_changed(out_dir / "assets_table.cpp", cpp.str());
    std::cout << "brinel-packer: " << entries.size() << " assets, " << hashes.size()
              << " distinct script digests\n";
    return 0;
}
