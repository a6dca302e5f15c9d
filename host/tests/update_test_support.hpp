// Helpers for the update tests: throw-away minisign keys and signatures made
// with libsodium, base64, and temporary folders.
#pragma once

#include <sodium.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace update_test {

inline std::string b64(std::string_view bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}

template <std::size_t N>
std::string bytes_of(const std::array<std::uint8_t, N>& a) {
    return std::string(a.begin(), a.end());
}

struct TestKey {
    std::array<std::uint8_t, 8> id{};
    std::array<std::uint8_t, 32> pk{};
    std::array<std::uint8_t, 64> sk{};

    static TestKey make() {
        if (sodium_init() < 0) throw std::runtime_error("libsodium");
        TestKey k;
        randombytes_buf(k.id.data(), k.id.size());
        crypto_sign_keypair(k.pk.data(), k.sk.data());
        return k;
    }
    std::string key_line() const { return b64("Ed" + bytes_of(id) + bytes_of(pk)); }
    std::string file() const { return "untrusted comment: minisign public key\n" + key_line() + "\n"; }
};

inline std::string ed25519(const TestKey& key, std::string_view msg) {
    std::array<std::uint8_t, 64> sig{};
    crypto_sign_detached(sig.data(), nullptr, reinterpret_cast<const unsigned char*>(msg.data()), msg.size(),
                         key.sk.data());
    return bytes_of(sig);
}

// The trusted comment a release signature carries: minisign's default form
// with the version added.
inline std::string release_comment(const std::string& version, const std::string& file) {
    return "timestamp:1781940600\tfile:" + file + "\tversion:" + version;
}

// A minisign signature file over `data`; `id` defaults to the key's own.
inline std::string sign(const TestKey& key, std::string_view data, bool prehashed,
                        const std::string& trusted = release_comment("1.10.99", "pkg"),
                        const std::array<std::uint8_t, 8>* id = nullptr) {
    std::string signed_bytes(data);
    if (prehashed) {
        std::array<std::uint8_t, 64> digest{};
        crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(data.data()),
                           data.size(), nullptr, 0);
        signed_bytes = bytes_of(digest);
    }
    const std::string sig = ed25519(key, signed_bytes);
    const std::string global = ed25519(key, sig + trusted);
    return "untrusted comment: signature from a test key\n" +
           b64(std::string(prehashed ? "ED" : "Ed") + bytes_of(id ? *id : key.id) + sig) + "\ntrusted comment: " +
           trusted + "\n" + b64(global) + "\n";
}

// A fresh folder under the system's temporary directory, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brinel-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::filesystem::path& p, std::string_view data) {
    std::ofstream out(p, std::ios::binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// The real minisign program (Debian's package); a missing program fails the test.
inline int run_quietly(const std::string& command) {
    return std::system((command + " </dev/null >/dev/null 2>&1").c_str());
}

inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

inline void require_minisign() {
    if (run_quietly("command -v minisign") != 0)
        throw std::runtime_error("the minisign program is missing (Debian package minisign)");
}

// A key pair made by minisign without a password, in `dir`.
struct MinisignKey {
    std::filesystem::path pub, sec;
    std::string pub_file() const { return read_file(pub); }
};

inline MinisignKey minisign_key(const std::filesystem::path& dir) {
    require_minisign();
    MinisignKey k{dir / "test.pub", dir / "test.key"};
    if (run_quietly("minisign -G -W -p " + quoted(k.pub) + " -s " + quoted(k.sec)) != 0)
        throw std::runtime_error("minisign -G failed");
    return k;
}

// Signs `file` with minisign (prehashed unless `legacy`); returns the signature
// file's text. `trusted` is the trusted comment (no single quotes).
inline std::string minisign_sign(const MinisignKey& key, const std::filesystem::path& file, const std::string& trusted,
                                 bool legacy = false) {
    const std::filesystem::path sig = file.string() + ".minisig";
    if (run_quietly("minisign -S " + std::string(legacy ? "-l " : "") + "-s " + quoted(key.sec) + " -m " +
                    quoted(file) + " -x " + quoted(sig) + " -t '" + trusted + "'") != 0)
        throw std::runtime_error("minisign -S failed");
    return read_file(sig);
}

}  // namespace update_test
