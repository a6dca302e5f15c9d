// minisign verification: signatures from the real minisign program (legacy
// and prehashed) and hand-made libsodium signatures for the refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "update/log.hpp"
#include "update/minisign.hpp"
#include "update_test_support.hpp"

using namespace brinel::update;
using namespace update_test;
namespace fs = std::filesystem;

namespace {

// Expects verification to fail with a message containing `fragment`.
void expect_refused(const std::string& sig_text, const std::string& key_text, const std::string& data,
                    const std::string& fragment, const std::string& label) {
    try {
        minisign::verify(minisign::parse_signature(sig_text), minisign::parse_public_key(key_text), data);
        ADD_FAILURE() << label << ": accepted";
    } catch (const UpdateError& e) {
        EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << label << ": " << e.what();
    }
}

}  // namespace

TEST(UpdateMinisign, VerifiesSignaturesOfTheMinisignProgram) {
    const TempDir dir;
    const MinisignKey minisign_key_pair = minisign_key(dir.path());
    const std::string pub_file = minisign_key_pair.pub_file();
    const std::string pub_b64 = b64(pub_file);
    EXPECT_EQ(pub_b64.size(), 152u);  // the deployment form of the key
    const std::string key_line = pub_file.substr(pub_file.find('\n') + 1, 56);

    std::string data = "MZ fake installer\n";
    for (int i = 0; i < 5000; ++i) data += static_cast<char>(i * 31 % 251);
    const fs::path package = dir.path() / "Brinel_1.10.51_x64-setup.exe";
    write_file(package, data);

    for (const bool legacy : {true, false}) {
        SCOPED_TRACE(legacy ? "legacy" : "prehashed");
        const std::string sig_file = minisign_sign(minisign_key_pair, package, "Brinel 1.10.51", legacy);

        // every accepted form of key and signature
        for (const std::string& key_text : {pub_file, pub_b64, key_line}) {
            for (const std::string& sig_text : {sig_file, b64(sig_file)}) {
                const auto key = minisign::parse_public_key(key_text);
                const auto sig = minisign::parse_signature(sig_text);
                EXPECT_EQ(sig.prehashed, !legacy);
                EXPECT_EQ(sig.trusted_comment, "Brinel 1.10.51");
                EXPECT_NO_THROW(minisign::verify_file(sig, key, package));
                EXPECT_NO_THROW(minisign::verify(sig, key, data));
            }
        }
        // the key id in the public key's comment is the one we print
        EXPECT_NE(pub_file.find(minisign::key_id_hex(minisign::parse_public_key(pub_file).key_id)),
                  std::string::npos);

        expect_refused(sig_file, pub_b64, data + "x", "does not match", "appended byte");
        std::string flipped = data;
        flipped[100] ^= 1;
        expect_refused(sig_file, pub_b64, flipped, "does not match", "flipped bit");
    }
}

TEST(UpdateMinisign, RefusesWrongKeysAndTampering) {
    const TestKey key = TestKey::make();
    const TestKey other = TestKey::make();
    const std::string data = "package bytes";
    const std::string key_b64 = b64(key.file());

    for (const bool prehashed : {false, true}) {
        SCOPED_TRACE(prehashed ? "prehashed" : "legacy");
        const std::string good = sign(key, data, prehashed);
        EXPECT_NO_THROW(minisign::verify(minisign::parse_signature(good), minisign::parse_public_key(key_b64), data));

        // signed by another key that claims our key id
        expect_refused(sign(other, data, prehashed, "timestamp:1 file:pkg", &key.id), key_b64, data,
                       "does not match", "wrong key");
        // our key, but the signature names another key id
        expect_refused(sign(key, data, prehashed, "timestamp:1 file:pkg", &other.id), key_b64, data,
                       "trusts key " + minisign::key_id_hex(key.id), "wrong key id");
        expect_refused(good, key_b64, data + "!", "does not match", "tampered file");
        std::string comment = good;
        comment.replace(comment.find("timestamp:1"), 11, "timestamp:2");
        expect_refused(comment, key_b64, data, "trusted comment does not verify", "tampered trusted comment");
    }
}

TEST(UpdateMinisign, ReleaseCommentMustNameTheOfferedVersionAndFile) {
    const std::string version = "1.10.99", file = "Brinel_1.10.99_x64-setup.exe";
    struct Case {
        const char* comment;
        const char* error;  // nullptr: accepted
    };
    const Case cases[] = {
        // minisign's default comment (tabs) with the version added, in any order
        {"timestamp:1781940600\tfile:Brinel_1.10.99_x64-setup.exe\thashed\tversion:1.10.99", nullptr},
        {"version:1.10.99 file:Brinel_1.10.99_x64-setup.exe", nullptr},
        {"  file:Brinel_1.10.99_x64-setup.exe \t version:1.10.99  timestamp:1 ", nullptr},
        // the replay: an older release's own comment
        {"timestamp:1781940600\tfile:Brinel_1.9.0_x64-setup.exe\tversion:1.9.0",
         "names version 1.9.0, but the update offers 1.10.99"},
        {"timestamp:1\tfile:Brinel_1.9.0_x64-setup.exe\tversion:1.10.99",
         "names file Brinel_1.9.0_x64-setup.exe, but the update offers Brinel_1.10.99_x64-setup.exe"},
        // exact comparison: no prefix, suffix, case or numeric equality
        {"version:1.10.990 file:Brinel_1.10.99_x64-setup.exe", "names version 1.10.990"},
        {"version:1.10.99.0 file:Brinel_1.10.99_x64-setup.exe", "names version 1.10.99.0"},
        {"version:1.10.99 file:brinel_1.10.99_x64-setup.exe", "names file brinel_1.10.99_x64-setup.exe"},
        {"version:1.10.99 file:Brinel_1.10.99_x64-setup.exe.old", "names file Brinel_1.10.99_x64-setup.exe.old"},
        // missing, hidden in another token, or given twice
        {"timestamp:1781940600\tfile:Brinel_1.10.99_x64-setup.exe\thashed", "does not name the version"},
        {"version:1.10.99", "does not name the file"},
        {"", "does not name the version"},
        {"Brinel 1.10.99", "does not name the version"},
        {"Version:1.10.99 file:Brinel_1.10.99_x64-setup.exe", "does not name the version"},
        {"xversion:1.10.99 file:Brinel_1.10.99_x64-setup.exe", "does not name the version"},
        {"version:1.10.99,file:Brinel_1.10.99_x64-setup.exe", "names version 1.10.99,file:"},
        {"version:1.10.99 version:1.10.99 file:Brinel_1.10.99_x64-setup.exe", "more than one version"},
        {"version:1.10.99 file:Brinel_1.10.99_x64-setup.exe file:Brinel_1.9.0_x64-setup.exe", "more than one file"},
    };
    const TestKey key = TestKey::make();
    for (const auto& c : cases) {
        const auto sig = minisign::parse_signature(sign(key, "package bytes", true, c.comment));
        EXPECT_NO_THROW(minisign::verify_trusted_comment(sig, minisign::parse_public_key(key.file()))) << c.comment;
        try {
            minisign::check_release_comment(sig, version, file);
            EXPECT_EQ(c.error, nullptr) << "accepted: " << c.comment;
        } catch (const UpdateError& e) {
            ASSERT_NE(c.error, nullptr) << c.comment << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.comment << ": " << e.what();
        }
    }
    // an unnamed file can never match
    const auto sig = minisign::parse_signature(sign(key, "x", true, "version:1.10.99 file:"));
    EXPECT_THROW(minisign::check_release_comment(sig, version, ""), UpdateError);
}

TEST(UpdateMinisign, RefusesARelabelledAlgorithm) {
    // a signature over the bytes presented as one over their digest, and back
    const TestKey key = TestKey::make();
    const std::string data = "package bytes";
    std::string digest(64, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(digest.data()), 64,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr, 0);
    for (const auto& [label, signed_bytes] : {std::pair{"ED", data}, std::pair{"Ed", digest}}) {
        const std::string sig = ed25519(key, signed_bytes);
        const std::string file = "untrusted comment: x\n" + b64(label + bytes_of(key.id) + sig) +
                                 "\ntrusted comment: t\n" + b64(ed25519(key, sig + "t")) + "\n";
        expect_refused(file, key.file(), data, "does not match", label);
    }
}

TEST(UpdateMinisign, RejectsMalformedKeysAndSignatures) {
    const TestKey key = TestKey::make();
    const std::string sig = sign(key, "x", true);
    struct Case {
        std::string text;
        bool is_key;
        const char* error;
    };
    const Case cases[] = {
        {"", true, "not a minisign public key"},
        {"!!!", true, "not valid base64"},
        {b64("Ed" + std::string(39, 'k')), true, "not a minisign public key"},
        {"untrusted comment: key\n", true, "key line is missing"},
        {"untrusted comment: key\n" + b64("Ed" + std::string(20, 'k')) + "\n", true, "wrong length"},
        {"untrusted comment: key\n" + b64("XY" + std::string(40, 'k')) + "\n", true, "unsupported algorithm"},
        {"", false, "not a minisign file"},
        {sig.substr(0, sig.find("trusted comment:", 10)), false, "incomplete"},
        {"untrusted comment: s\n" + b64("Xx" + std::string(72, 's')) + "\ntrusted comment: t\n" +
             b64(std::string(64, 'g')) + "\n",
         false, "unsupported algorithm"},
        {"untrusted comment: s\n" + b64("ED" + std::string(72, 's')) + "\nuntrusted comment: t\n" +
             b64(std::string(64, 'g')) + "\n",
         false, "trusted comment is missing"},
        {"untrusted comment: s\n" + b64("ED" + std::string(72, 's')) + "\ntrusted comment: t\n" +
             b64(std::string(63, 'g')) + "\n",
         false, "malformed global signature"},
    };
    for (const auto& c : cases) {
        try {
            if (c.is_key)
                minisign::parse_public_key(c.text);
            else
                minisign::parse_signature(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const UpdateError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.text << ": " << e.what();
        }
    }
}
