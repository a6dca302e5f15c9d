/*
 * Reads the JSON release manifest and reduces it to the entry for this build's platform.
 * platform_keys builds candidate keys from compile-time OS and architecture macros. parse_manifest
 * compares the offered version with the running one first, and only for a newer release looks up
 * the keys in order, returning the first entry present. Of the two field helpers, the optional one
 * yields nothing for a missing or non-string field and the required one throws with the field's
 * location in the message.
 */
#include "update/manifest.hpp"

#include <nlohmann/json.hpp>

#include "update/log.hpp"
#include "update/version.hpp"

namespace brinel::update {

std::vector<std::string> platform_keys() {
#if defined(_WIN32)
    const std::string os = "windows";
    const std::vector<std::string> kinds = {"nsis", "msi"};
#elif defined(__APPLE__)
    const std::string os = "darwin";
    const std::vector<std::string> kinds = {"app"};
#else
    const std::string os = "linux";
    const std::vector<std::string> kinds = {"appimage", "deb", "rpm"};
#endif
#if defined(__x86_64__) || defined(_M_X64)
    const std::string arch = "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
    const std::string arch = "aarch64";
#elif defined(__i386__) || defined(_M_IX86)
    const std::string arch = "i686";
#elif defined(__arm__)
    const std::string arch = "armv7";
#else
    // An unrecognised architecture still yields keys such as linux-unknown. A newer manifest
    // without such a key then makes parse_manifest throw.
    const std::string arch = "unknown";
#endif
    // On an x86_64 Linux build this gives linux-x86_64, linux-x86_64-appimage, linux-x86_64-deb
    // and linux-x86_64-rpm in that order, which is the order parse_manifest tries them.
    std::vector<std::string> keys = {os + "-" + arch};
    for (const auto& kind : kinds) keys.push_back(os + "-" + arch + "-" + kind);
    return keys;
}

namespace {

std::optional<std::string> optional_string(const nlohmann::json& object, const char* field) {
    const auto it = object.find(field);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::string required_string(const nlohmann::json& object, const char* field, const std::string& where) {
    const auto it = object.find(field);
    // An empty string is rejected like a missing one, so "url": "" fails here rather than
    // producing a Release with no address.
    if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        throw UpdateError("update manifest: " + where + " has no \"" + field + "\" text");
    return it->get<std::string>();
}

}  // namespace

std::optional<Release> parse_manifest(std::string_view text, std::string_view current_version,
                                      const std::vector<std::string>& platforms) {
    // With exceptions turned off, nlohmann::json::parse returns a discarded value for malformed
    // text, and the next line turns that into UpdateError.
    const auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) throw UpdateError("update manifest: not valid JSON");
    if (!doc.is_object()) throw UpdateError("update manifest: not a JSON object");

    Release release;
    release.version = required_string(doc, "version", "the manifest");
    // The version test comes before notes and platforms are read, so nothing after this line is
    // validated for a release that is not offered.
    if (!is_newer(release.version, current_version)) return std::nullopt;
    release.notes = optional_string(doc, "notes").value_or("");
    release.pub_date = optional_string(doc, "pub_date");

    const auto all = doc.find("platforms");
    if (all == doc.end() || !all->is_object())
        throw UpdateError("update manifest: \"platforms\" is missing");
    // Keys are tried in the caller's order and the first present one decides. Later keys are never
    // examined, even when the chosen entry lacks url or signature and throws.
    for (const auto& key : platforms) {
        const auto entry = all->find(key);
        if (entry == all->end()) continue;
        if (!entry->is_object())
            throw UpdateError("update manifest: the \"" + key + "\" entry is not an object");
        release.platform = key;
        release.url = required_string(*entry, "url", "the \"" + key + "\" entry");
        release.signature = required_string(*entry, "signature", "the \"" + key + "\" entry");
        return release;
    }
    // The message names the first key, which for platform_keys() is the plain os-arch key such as
    // windows-x86_64. An empty list gets a generic phrase instead.
    throw UpdateError("update manifest: version " + release.version + " has no package for " +
                      (platforms.empty() ? std::string("this platform") : platforms.front()));
}

}  // namespace brinel::update
