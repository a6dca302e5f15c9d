// The desktop release manifest served at the update endpoint:
//   {"version": "1.10.51", "notes": "...", "pub_date": "2026-07-20T07:30:00Z",
//    "platforms": {"windows-x86_64": {"url": "https://...", "signature": "..."}}}
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brinel::update {

// One offered release, reduced to the entry of this platform.
struct Release {
    std::string version;
    std::string notes;                    // "" when the manifest has none
    std::optional<std::string> pub_date;  // as written in the manifest
    std::string platform;                 // the key of the entry that was used
    std::string url;                      // download address of the package
    std::string signature;                // minisign signature file (base64 or raw text)
};

// The platform keys this build reads, most specific first. The exact
// "<os>-<arch>" key (for example "windows-x86_64", "linux-x86_64") comes
// first; installer-specific variants follow ("windows-x86_64-nsis",
// "windows-x86_64-msi"; "linux-x86_64-appimage", "-deb", "-rpm"). A build never
// falls back to another operating system's package.
std::vector<std::string> platform_keys();

// Reads a manifest. Returns nothing when `version` is not newer than
// current_version (the platform entry is then not required). Throws
// UpdateError when the text is not a JSON object, `version` is missing or not
// a string, or a newer release has no entry for any of the platform keys or
// an entry without a `url` or `signature` string. `notes` and `pub_date` are
// optional; a value of another type counts as absent.
std::optional<Release> parse_manifest(std::string_view text, std::string_view current_version,
                                      const std::vector<std::string>& platforms);

}  // namespace brinel::update
