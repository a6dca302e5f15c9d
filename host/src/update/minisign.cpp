/*
 * Parses minisign public-key and signature files and checks Ed25519 signatures with libsodium.
 * Each input may be the file text or base64 of the whole file, and the two are told apart by the
 * "untrusted comment:" prefix. Every verification entry point first initialises libsodium and
 * compares key ids. verify and verify_file then check the signature over the data, or over its
 * BLAKE2b digest, and last the global signature over the signature bytes plus the trusted comment.
 * check_release_comment reads only the comment text, so it relies on one of those checks having
 * passed.
 */
#include "update/minisign.hpp"

#include <sodium.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "update/log.hpp"

namespace brinel::update::minisign {
namespace {

// The trusted prefix includes its trailing space, so the stored comment starts at the first
// character after it.
constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

void ensure_sodium() {
    // sodium_init returns 1 when libsodium is already initialised, which passes this test, so
    // calling it before every verification is harmless.
    if (sodium_init() < 0) throw UpdateError("libsodium failed to initialise");
}

std::string_view trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Decodes standard base64; whitespace is ignored. Returns false on bad input.
bool base64_decode(std::string_view text, std::vector<std::uint8_t>& out) {
    // The buffer is sized above the most bytes the text can decode to, at 3 bytes per 4
    // characters: 100 characters get 78 bytes of room, and the buffer is shrunk to the decoded
    // length afterwards.
    out.resize(text.size() / 4 * 3 + 3);
    std::size_t len = 0;
    // The ignore set lets wrapped base64 containing spaces or line breaks decode. With a null end
    // pointer, libsodium fails unless the whole text is consumed.
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &len,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return false;
    out.resize(len);
    return true;
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // A trailing \r is removed so CRLF files split like LF ones. A final newline adds no empty
        // line, because the loop stops once the text is empty.
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The text of a minisign file given either as itself or as base64 of itself.
std::string file_text(std::string_view input, const char* what) {
    const auto trimmed = trim(input);
    // Text that already begins with the untrusted comment is used as it is. Anything else must be
    // base64 whose decoded form begins with it.
    if (starts_with(trimmed, kUntrusted)) return std::string(trimmed);
    std::vector<std::uint8_t> raw;
    if (!base64_decode(trimmed, raw)) throw UpdateError(std::string(what) + " is neither a minisign file nor its base64 form");
    std::string text(raw.begin(), raw.end());
    if (!starts_with(text, kUntrusted)) throw UpdateError(std::string(what) + " is not a minisign file");
    return text;
}

void verify_global(const Signature& sig, const PublicKey& key) {
    // The global signature covers the 64 signature bytes followed by the trusted comment text,
    // without its "trusted comment: " prefix.
    std::vector<std::uint8_t> message(sig.signature.begin(), sig.signature.end());
    message.insert(message.end(), sig.trusted_comment.begin(), sig.trusted_comment.end());
    if (crypto_sign_verify_detached(sig.global_signature.data(), message.data(), message.size(),
                                    key.key.data()) != 0)
        throw UpdateError("update signature: the trusted comment does not verify");
}

void verify_signed(const Signature& sig, const PublicKey& key, const std::uint8_t* data, std::size_t size) {
    // For a prehashed signature the data passed in is the 64-byte BLAKE2b digest, not the package
    // bytes.
    if (crypto_sign_verify_detached(sig.signature.data(), data, size, key.key.data()) != 0)
        throw UpdateError("update signature: the package does not match its signature");
}

}  // namespace

PublicKey parse_public_key(std::string_view text) {
    const auto trimmed = trim(text);
    std::vector<std::uint8_t> raw;
    std::string_view key_line = trimmed;
    std::string decoded_file;
    // Three inputs reach the length check. Base64 of the bare key line decodes to 42 bytes
    // starting "Ed" and stays in raw. Base64 of the whole file is decoded into decoded_file and
    // parsed as text below. The file text itself goes straight to the line split.
    if (!starts_with(trimmed, kUntrusted)) {
        if (!base64_decode(trimmed, raw)) throw UpdateError("update public key: not valid base64");
        if (!(raw.size() == 42 && raw[0] == 'E' && raw[1] == 'd')) {
            decoded_file.assign(raw.begin(), raw.end());
            if (!starts_with(decoded_file, kUntrusted))
                throw UpdateError("update public key: not a minisign public key");
            key_line = decoded_file;
        }
    }
    if (starts_with(key_line, kUntrusted)) {
        const auto lines = lines_of(key_line);
        if (lines.size() < 2) throw UpdateError("update public key: the key line is missing");
        // Only the second line is decoded; the untrusted first line is never interpreted.
        if (!base64_decode(trim(lines[1]), raw)) throw UpdateError("update public key: the key line is not base64");
    }
    if (raw.size() != 42) throw UpdateError("update public key: the key has the wrong length");
    if (raw[0] != 'E' || raw[1] != 'd') throw UpdateError("update public key: unsupported algorithm");
    PublicKey key;
    // Bytes 0–1 are the algorithm, 2–9 the key id and 10–41 the 32-byte key.
    std::copy(raw.begin() + 2, raw.begin() + 10, key.key_id.begin());
    std::copy(raw.begin() + 10, raw.end(), key.key.begin());
    return key;
}

Signature parse_signature(std::string_view input) {
    const std::string text = file_text(input, "update signature");
    const auto lines = lines_of(text);
    // The four lines are the untrusted comment, the signature line, the trusted comment and the
    // global signature. Any lines after the fourth are ignored.
    if (lines.size() < 4) throw UpdateError("update signature: incomplete signature file");
    std::vector<std::uint8_t> raw;
    // The 74 bytes are 2 of algorithm, 8 of key id and 64 of signature.
    if (!base64_decode(trim(lines[1]), raw) || raw.size() != 74)
        throw UpdateError("update signature: malformed signature line");
    Signature sig;
    if (raw[0] == 'E' && raw[1] == 'd')
        sig.prehashed = false;
    else if (raw[0] == 'E' && raw[1] == 'D')
        sig.prehashed = true;
    else
        throw UpdateError("update signature: unsupported algorithm");
    std::copy(raw.begin() + 2, raw.begin() + 10, sig.key_id.begin());
    std::copy(raw.begin() + 10, raw.end(), sig.signature.begin());
    if (!starts_with(lines[2], kTrusted)) throw UpdateError("update signature: the trusted comment is missing");
    // The comment comes from the untrimmed line, so trailing spaces stay in it and are covered by
    // the global signature.
    sig.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
    if (!base64_decode(trim(lines[3]), raw) || raw.size() != 64)
        throw UpdateError("update signature: malformed global signature");
    std::copy(raw.begin(), raw.end(), sig.global_signature.begin());
    return sig;
}

std::string key_id_hex(const KeyId& id) {
    // minisign shows the id as a little-endian 64-bit number
    std::string out;
    char buf[3];
    for (auto it = id.rbegin(); it != id.rend(); ++it) {
        // Bytes are printed from last to first, so an id stored as 01 02 … 08 prints as
        // 0807060504030201. The 3-byte buffer holds two hex digits and the terminator.
        std::snprintf(buf, sizeof buf, "%02X", *it);
        out += buf;
    }
    return out;
}

void check_key_id(const Signature& signature, const PublicKey& key) {
    // Comparing ids first gives an error that names both keys, instead of a bare verification
    // failure, when a different key signed.
    if (signature.key_id != key.key_id)
        throw UpdateError("update signature: made with key " + key_id_hex(signature.key_id) +
                          ", but this build trusts key " + key_id_hex(key.key_id));
}

void verify_trusted_comment(const Signature& sig, const PublicKey& key) {
    ensure_sodium();
    check_key_id(sig, key);
    verify_global(sig, key);
}

void check_release_comment(const Signature& sig, std::string_view version, std::string_view file_name) {
    // Empty inputs are refused up front, because an empty offered value would otherwise match a
    // bare "version:" or "file:" token.
    if (version.empty() || file_name.empty())
        throw UpdateError("update signature: the update names no version or no package file");
    std::vector<std::string_view> versions, files;
    std::string_view rest = sig.trusted_comment;
    while (!rest.empty()) {
        const auto start = rest.find_first_not_of(" \t");
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        const auto end = rest.find_first_of(" \t");
        const std::string_view token = rest.substr(0, end);
        // When no separator follows, the last token consumes the rest and the loop ends.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
        // Prefixes match case-sensitively and the value is everything after the colon, so
        // "timestamp:1 file:app.msi version:2.0" yields files {app.msi} and versions {2.0}.
        if (starts_with(token, "version:")) versions.push_back(token.substr(8));
        if (starts_with(token, "file:")) files.push_back(token.substr(5));
    }
    const auto check = [](const std::vector<std::string_view>& found, const char* what, std::string_view offered) {
        const std::string name(what);
        if (found.empty())
            throw UpdateError("update signature: the trusted comment does not name the " + name);
        // Refusing duplicates stops a comment with two version tokens from matching whichever one
        // is offered.
        if (found.size() > 1)
            throw UpdateError("update signature: the trusted comment names more than one " + name);
        if (found.front() != offered)
            throw UpdateError("update signature: the trusted comment names " + name + " " + std::string(found.front()) +
                              ", but the update offers " + std::string(offered));
    };
    check(versions, "version", version);
    check(files, "file", file_name);
}

void verify(const Signature& sig, const PublicKey& key, std::string_view data) {
    ensure_sodium();
    check_key_id(sig, key);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    // A prehashed signature signs the 64-byte BLAKE2b digest (crypto_generichash_BYTES_MAX,
    // unkeyed) of the data, so the digest is computed and verified in place of the bytes.
    if (sig.prehashed) {
        std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
        crypto_generichash(digest.data(), digest.size(), bytes, data.size(), nullptr, 0);
        verify_signed(sig, key, digest.data(), digest.size());
    } else {
        verify_signed(sig, key, bytes, data.size());
    }
    // The global signature is checked after the data, so verification passes only when both the
    // bytes and the trusted comment verify.
    verify_global(sig, key);
}

void verify_file(const Signature& sig, const PublicKey& key, const std::filesystem::path& file) {
    ensure_sodium();
    check_key_id(sig, key);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw UpdateError("update signature: cannot read the downloaded package");
    if (sig.prehashed) {
        crypto_generichash_state state;
        crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
        // Hashing in 64 KiB chunks keeps memory use flat for large packages; only the legacy
        // branch loads the whole file.
        std::vector<char> buf(1 << 16);
        // The read that reaches end of file sets failbit and ends the loop, but the partial chunk
        // from that read is still hashed through gcount.
        while (in) {
            in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
            const auto n = in.gcount();
            if (n > 0)
                crypto_generichash_update(&state, reinterpret_cast<const std::uint8_t*>(buf.data()),
                                          static_cast<unsigned long long>(n));
        }
        // bad() separates a real read error from the end-of-file state that ended the loop.
        if (in.bad()) throw UpdateError("update signature: cannot read the downloaded package");
        std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
        crypto_generichash_final(&state, digest.data(), digest.size());
        verify_signed(sig, key, digest.data(), digest.size());
    } else {
        // The legacy form signs the bytes themselves, so the whole file is read.
        std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) throw UpdateError("update signature: cannot read the downloaded package");
        verify_signed(sig, key, data.data(), data.size());
    }
    verify_global(sig, key);
}

}  // namespace brinel::update::minisign
