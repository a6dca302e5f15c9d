/*
 * Supplies the compiled-in settings and runs Updater's two steps. check fetches the manifest,
 * keeps only a newer release, and turns an offer that could never install into an UpdateError.
 * download_and_install re-checks the signature's key and trusted comment, then downloads into a
 * fresh mkdtemp folder while reporting batched progress. It then verifies the file's signature and
 * passes the package path to the installer. The folder belongs to the stack frame of
 * download_and_install, so it is removed once install returns or anything throws: the installer
 * must finish with the file inside install().
 */
#include "update/updater.hpp"

#include <stdlib.h>

#include <system_error>

#include "brinel_config.hpp"
#include "update/http.hpp"
#include "update/log.hpp"
#include "update/minisign.hpp"

namespace brinel::update {
namespace fs = std::filesystem;

namespace {

// A directory made by mkdtemp (mode 0700), removed with its contents on scope exit.
class PrivateTempDir {
public:
    // mkdtemp rewrites the trailing XXXXXX of the buffer in place, so the pattern must be a
    // writable std::string. If mkdtemp fails, the constructor throws before path_ is set, and no
    // destructor runs.
    explicit PrivateTempDir(const fs::path& root) {
        std::string pattern = (root / "brinel-update-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw UpdateError("cannot create a private folder for the download");
        path_ = pattern;
    }
    // Uses the error_code overload so the destructor never throws. It also runs while an
    // UpdateError unwinds, and a failed removal is only logged.
    ~PrivateTempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
        if (ec) log_line("cannot remove " + path_.string() + ": " + ec.message());
    }
    // Copying is deleted so that exactly one object removes the folder.
    PrivateTempDir(const PrivateTempDir&) = delete;
    PrivateTempDir& operator=(const PrivateTempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Progress bytes are pooled until they reach 65536 (64 KiB). With 16384-byte chunks, one event
// fires every fourth chunk.
constexpr std::uint64_t kProgressStep = 64 * 1024;  // bytes per Progress event at most

// The signature's key, its trusted comment and what that comment names must
// all fit the offered release; the package bytes are checked after download.
void check_signed_release(const Release& release, const minisign::Signature& signature,
                          const minisign::PublicKey& key) {
    // Logs which version was refused and rethrows the same exception, so callers still receive an
    // UpdateError with its original message.
    try {
        minisign::verify_trusted_comment(signature, key);
        minisign::check_release_comment(signature, release.version, url_file_name(release.url));
    } catch (const UpdateError& e) {
        log_line("refused the package of version " + release.version + ": " + e.what());
        throw;
    }
}

}  // namespace

// Only these four fields come from the build. The platforms list, temp_root and the two size
// limits keep their Settings defaults.
Settings default_settings() {
    Settings s;
    s.endpoint = config::kUpdateEndpoint;
    s.public_key = config::kUpdatePublicKey;
    s.current_version = config::kVersion;
    s.allow_loopback_http = config::kUpdateAllowLoopbackHttp;
    return s;
}

Updater::Updater(Settings settings, std::shared_ptr<Installer> installer)
    : settings_(std::move(settings)), installer_(std::move(installer)) {}

// Both are required: without the endpoint there is nothing to fetch, and without the key nothing
// can be verified.
bool Updater::configured() const {
    return !settings_.endpoint.empty() && !settings_.public_key.empty();
}

// The key is parsed before the network fetch, so a malformed configured key fails without any
// traffic. parse_manifest yields nullopt when nothing is newer, and that is returned unchanged.
std::optional<Release> Updater::check(std::chrono::milliseconds timeout,
                                      const std::function<bool()>& cancelled) const {
    const auto key = minisign::parse_public_key(settings_.public_key);
    const std::string text = fetch_text(settings_.endpoint, settings_.allow_loopback_http, timeout,
                                        settings_.manifest_limit, cancelled);
    auto release = parse_manifest(text, settings_.current_version, settings_.platforms);
    if (!release) return release;
    if (!url_allowed(release->url, settings_.allow_loopback_http))
        throw UpdateError("the update manifest offers a package at " + redact_url(release->url) +
                          ", which is not an https address");
    // Offer nothing that could never be installed: another key, or a signature
    // made for another version or file.
    check_signed_release(*release, minisign::parse_signature(release->signature), key);
    return release;
}

// The Release comes from the caller and may not have passed through check. Its signature is
// therefore parsed and matched again here, before any bytes are downloaded.
InstallOutcome Updater::download_and_install(const Release& release, std::chrono::milliseconds timeout,
                                             const DownloadProgress& progress) const {
    // Refuse early what can never verify: a malformed signature or another key.
    const auto key = minisign::parse_public_key(settings_.public_key);
    const auto signature = minisign::parse_signature(release.signature);
    check_signed_release(release, signature, key);

    // An empty temp_root means the system temporary directory.
    const fs::path root = settings_.temp_root.empty() ? fs::temp_directory_path() : settings_.temp_root;
    const PrivateTempDir dir(root);
    const fs::path package = dir.path() / package_file_name(release.url);

    // pending is captured by reference in the observer lambdas. This is sound because observer is
    // local and is only used during the download_to_file call below.
    std::uint64_t pending = 0;
    DownloadObserver observer;
    observer.started = [&](std::optional<std::uint64_t> total) {
        if (progress.started) progress.started(total);
    };
    // Chunks of 40000 and then 30000 bytes make pending 70000, which is at least kProgressStep.
    // progress(70000) fires and pending returns to 0, so one event can carry more than 64 KiB.
    observer.chunk = [&](std::size_t n) {
        pending += n;
        if (pending >= kProgressStep && progress.progress) {
            progress.progress(pending);
            pending = 0;
        }
    };
    observer.cancelled = progress.cancelled;
    download_to_file(release.url, settings_.allow_loopback_http, package, timeout, settings_.package_limit, observer);
    // Flushes the remainder below the step, so the progress events add up to every byte observed.
    // This is reached only when download_to_file returns without throwing.
    if (pending > 0 && progress.progress) progress.progress(pending);
    if (progress.finished) progress.finished();

    // Verification runs after finished(), so the page hears that the download is done before the
    // package is accepted or refused.
    try {
        minisign::verify_file(signature, key, package);
    } catch (const UpdateError& e) {
        log_line("refused the package of version " + release.version + ": " + e.what());
        throw;
    }
    log_line("signature of the package of version " + release.version + " verified (" +
             (signature.prehashed ? "prehashed" : "legacy") + ")");
    // With no installer, the download and verification still happen before this error is raised.
    if (!installer_) throw UpdateError("this build cannot install updates");
    return installer_->install(package, release);
}

}  // namespace brinel::update
