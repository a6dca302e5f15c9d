// minisign signatures (Ed25519) checked with libsodium.
//
// Public-key file:  "untrusted comment: ..." / base64("Ed" || key id (8) || key (32))
// Signature file:   "untrusted comment: ..." / base64(alg (2) || key id (8) || sig (64))
//                   "trusted comment: <text>" / base64(global sig (64))
// alg "Ed" signs the file bytes (legacy), "ED" signs their BLAKE2b-512 digest.
// The global signature signs sig || <text>, which binds the trusted comment.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace brinel::update::minisign {

using KeyId = std::array<std::uint8_t, 8>;

struct PublicKey {
    KeyId key_id{};
    std::array<std::uint8_t, 32> key{};
};

struct Signature {
    bool prehashed = false;  // "ED"
    KeyId key_id{};
    std::array<std::uint8_t, 64> signature{};
    std::string trusted_comment;
    std::array<std::uint8_t, 64> global_signature{};
};

// Accepts the two-line public-key file as text or as base64 (the 152-character
// deployment form), or the key line alone. Throws UpdateError.
PublicKey parse_public_key(std::string_view text);

// Accepts the signature file as text or as base64 of the whole file (the form
// a release manifest carries). Throws UpdateError.
Signature parse_signature(std::string_view text);

// The key id as minisign prints it (16 upper-case hex digits).
std::string key_id_hex(const KeyId& id);

// Throws UpdateError unless the signature names the key's id.
void check_key_id(const Signature& signature, const PublicKey& key);

// Throws UpdateError unless the key id matches and the global signature over
// the trusted comment verifies (the data is not needed for that).
void verify_trusted_comment(const Signature& signature, const PublicKey& key);

// A release package's signature must say what it signs. Its trusted comment is
// a list of tokens separated by spaces or tabs; it must hold exactly one
// "version:<version>" token equal to the offered version and exactly one
// "file:<name>" token equal to the name the package is published under (both
// compared exactly, case included). Other tokens ("timestamp:...", "hashed")
// are allowed and ignored. This stops an older, correctly signed package from
// being offered as a newer version. Throws UpdateError otherwise. Only
// meaningful after verify_trusted_comment().
void check_release_comment(const Signature& signature, std::string_view version, std::string_view file_name);

// Throws UpdateError unless the key id matches and both the signature over the
// data and the global signature over the trusted comment verify.
void verify(const Signature& signature, const PublicKey& key, std::string_view data);
void verify_file(const Signature& signature, const PublicKey& key, const std::filesystem::path& file);

}  // namespace brinel::update::minisign
