// Checking for and fetching signed releases, independent of the bridge.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "update/installer.hpp"
#include "update/manifest.hpp"

namespace brinel::update {

struct Settings {
    std::string endpoint;         // URL of the release manifest
    std::string public_key;       // minisign public key (see minisign::parse_public_key)
    std::string current_version;  // the running version
    std::vector<std::string> platforms = platform_keys();
    std::filesystem::path temp_root;  // parent of the private download folder; empty: the system's
    std::uint64_t manifest_limit = std::uint64_t{1} << 20;   // 1 MiB
    std::uint64_t package_limit = std::uint64_t{512} << 20;  // 512 MiB
    // Plain http to a loopback host for the manifest and the package (test
    // builds only; the compiled-in settings take BRINEL_UPDATE_ALLOW_LOOPBACK_HTTP).
    bool allow_loopback_http = false;
};

// The settings compiled into this build.
Settings default_settings();

struct DownloadProgress {
    std::function<void(std::optional<std::uint64_t> content_length)> started;
    std::function<void(std::uint64_t chunk_length)> progress;
    std::function<void()> finished;  // download complete, before verification
    std::function<bool()> cancelled;
};

class Updater {
public:
    Updater(Settings settings, std::shared_ptr<Installer> installer);

    // False when this build has no endpoint or no public key.
    bool configured() const;

    // Reads the manifest; a release newer than the running version, or nothing.
    // A release whose package address is not allowed, or whose signature is
    // malformed, names another key, or whose verified trusted comment does not
    // name the offered version and file (minisign::check_release_comment), is
    // an error rather than an offer.
    std::optional<Release> check(std::chrono::milliseconds timeout,
                                 const std::function<bool()>& cancelled = {}) const;

    // Downloads the package into a private temporary directory (0700), checks
    // its minisign signature against the configured key and hands it to the
    // installer. A package that does not verify, or whose signature names
    // another version or file, is refused; the temporary
    // directory and everything in it are removed in every case.
    InstallOutcome download_and_install(const Release& release, std::chrono::milliseconds timeout,
                                        const DownloadProgress& progress) const;

private:
    Settings settings_;
    std::shared_ptr<Installer> installer_;
};

}  // namespace brinel::update
