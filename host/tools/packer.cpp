// Build-time asset packer.
//
//   brinel-packer <manifest> <out-dir>
//
// The manifest has one "<url-path>\t<file>" line per asset. Every file is
// brotli-compressed into <out-dir>/blobs/, every script gets its SHA-256 for
// the content-security policy, and <out-dir>/assets_table.cpp receives the
// table with a perfect-hash index (seed + per-bucket displacement). Any
// duplicate path or unreadable file stops the build with a message naming it.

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
    if (argc != 3) {
        std::cerr << "usage: brinel-packer <manifest> <out-dir>\n";
        return 2;
    }
    if (sodium_init() < 0) fail("libsodium failed to initialise");
    const fs::path manifest = argv[1];
    const fs::path out_dir = argv[2];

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
