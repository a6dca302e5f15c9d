/*
 * Exposes update checking and download-and-install as two bridge operations backed by an Updater.
 * Each request runs in a future started by spawn, and every reply and progress event is posted
 * back to the main thread through the environment. A successful check stores its Release in
 * pending_, and download_and_install works only from that stored release, so a check must come
 * first. downloading_ allows one download at a time, and cancel_ is passed to the updater as its
 * cancellation test and set when the service is destroyed.
 */
#include "update/service.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <mutex>
#include <vector>

#include "update/log.hpp"

namespace brinel::update {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;

constexpr milliseconds kCheckTimeout{30000};
constexpr milliseconds kDownloadTimeout{120000};
// Caller-supplied timeouts are capped at one day: 24 × 60 × 60 × 1000 = 86,400,000 ms.
constexpr milliseconds kLongestTimeout{24LL * 60 * 60 * 1000};
constexpr const char* kNotConfigured = "updates are not configured in this build";

milliseconds timeout_arg(const json& args, milliseconds fallback) {
    const auto it = args.find("timeout");
    if (it == args.end() || !it->is_number()) return fallback;
    const double ms = it->get<double>();
    // Non-numbers, NaN, infinities, zero and negative values fall back to the operation's default.
    // Fractions round up, so 1500.2 becomes 1501 ms.
    if (!std::isfinite(ms) || ms <= 0) return fallback;
    return ms >= static_cast<double>(kLongestTimeout.count()) ? kLongestTimeout
                                                              : milliseconds(static_cast<long long>(std::ceil(ms)));
}

json release_json(const Release& r) {
    // A missing pub_date is sent as JSON null rather than omitted, and the notes go out under the
    // key "body".
    return {{"version", r.version},
            {"body", r.notes},
            {"date", r.pub_date ? json(*r.pub_date) : json(nullptr)}};
}

// Owns the worker threads; destroyed with the bridge's handlers, it cancels
// running transfers and waits for its workers.
class Service {
public:
    Service(Environment env, Settings settings, std::shared_ptr<Installer> installer)
        : env_(std::move(env)), updater_(std::move(settings), std::move(installer)) {}

    ~Service() {
        // cancel_ is set before waiting so running tasks see it through their cancellation
        // callbacks. Clearing the vector then destroys each std::async future, which blocks until
        // its task ends.
        cancel_ = true;
        const std::lock_guard<std::mutex> lock(workers_mutex_);
        workers_.clear();  // each future waits for its task
    }

    void check(const json& args, const Bridge::Reply& reply) {
        if (!updater_.configured()) return reply(false, kNotConfigured);
        const milliseconds timeout = timeout_arg(args, kCheckTimeout);
        spawn([this, timeout, reply] {
            try {
                auto release = updater_.check(timeout, [this] { return cancel_.load(); });
                json value = release ? release_json(*release) : json(nullptr);
                {
                    const std::lock_guard<std::mutex> lock(mutex_);
                    // Every completed check replaces pending_, including with nothing when no
                    // newer release is offered, and download_and_install then refuses until a
                    // later check finds one.
                    pending_ = std::move(release);
                }
                post([reply, value] { reply(true, value); });
            } catch (const std::exception& e) {
                log_line(std::string("check failed: ") + e.what());
                post([reply, message = std::string(e.what())] { reply(false, message); });
            }
        });
    }

    void download_and_install(const json& args, const Bridge::Reply& reply, const Bridge::Emit& emit) {
        if (!updater_.configured()) return reply(false, kNotConfigured);
        std::optional<Release> release;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // A copy is taken under the lock, so a later check that replaces pending_ does not
            // change this download.
            release = pending_;
        }
        if (!release) return reply(false, "no update is pending: check for updates first");
        // exchange sets the flag and returns its old value in one atomic step, so of two
        // concurrent requests only the first proceeds.
        if (downloading_.exchange(true)) return reply(false, "an update download is already running");
        const milliseconds timeout = timeout_arg(args, kDownloadTimeout);
        try {
            spawn_download(timeout, reply, emit, std::move(*release));
        } catch (...) {
            downloading_ = false;
            throw;
        }
    }

private:
    void spawn_download(milliseconds timeout, const Bridge::Reply& reply, const Bridge::Emit& emit,
                        Release release) {
        spawn([this, timeout, reply, emit, release = std::move(release)] {
            DownloadProgress progress;
            // The callbacks capture the task's own copy of emit by reference; that copy lives
            // until the task returns. Each event is posted to the main thread instead of being
            // emitted from the worker.
            progress.started = [&](std::optional<std::uint64_t> total) {
                send(emit, {{"event", "Started"},
                            {"data", {{"contentLength", total ? json(*total) : json(nullptr)}}}});
            };
            progress.progress = [&](std::uint64_t n) {
                send(emit, {{"event", "Progress"}, {"data", {{"chunkLength", n}}}});
            };
            progress.finished = [&] { send(emit, {{"event", "Finished"}}); };
            progress.cancelled = [this] { return cancel_.load(); };
            bool ok = false;
            json value;
            try {
                const InstallOutcome outcome = updater_.download_and_install(release, timeout, progress);
                ok = true;
                value = {{"installerStarted", outcome.installer_started},
                         {"path", outcome.path.empty() ? json(nullptr) : json(outcome.path.string())},
                         {"message", outcome.message}};
            } catch (const std::exception& e) {
                log_line(std::string("download and install failed: ") + e.what());
                // On failure the reply carries the exception text as its value.
                value = e.what();
            }
            // downloading_ is cleared on the worker before the reply is posted, so a new request
            // is accepted as soon as this one ends, whether it succeeded or failed.
            downloading_ = false;
            post([reply, ok, value] { reply(ok, value); });
        });
    }

    void post(std::function<void()> task) { env_.post_to_main(std::move(task)); }

    void send(const Bridge::Emit& emit, json event) {
        post([emit, event = std::move(event)] { emit(event); });
    }

    void spawn(std::function<void()> task) {
        const std::lock_guard<std::mutex> lock(workers_mutex_);
        // Finished futures are pruned on each spawn so the list keeps only running tasks; wait_for
        // with zero never blocks.
        workers_.erase(std::remove_if(workers_.begin(), workers_.end(),
                                      [](const std::future<void>& f) {
                                          return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                                      }),
                       workers_.end());
        // std::launch::async starts the task on a new thread, so it never runs deferred inside the
        // future's destructor.
        workers_.push_back(std::async(std::launch::async, std::move(task)));
    }

    Environment env_;
    Updater updater_;
    std::mutex mutex_;
    std::optional<Release> pending_;
    std::atomic<bool> downloading_{false};
    std::atomic<bool> cancel_{false};
    std::mutex workers_mutex_;
    std::vector<std::future<void>> workers_;
};

}  // namespace

void register_operations(Bridge& bridge, Environment env, Settings settings,
                         std::shared_ptr<Installer> installer) {
    // Both handlers share ownership of the service, so it lives as long as the bridge keeps either
    // one.
    auto service = std::make_shared<Service>(std::move(env), std::move(settings), std::move(installer));
    bridge.set_handler(bridge_op::kUpdateCheck,
                       [service](const json& args, Bridge::Reply reply, Bridge::Emit) {
                           service->check(args, reply);
                       });
    bridge.set_handler(bridge_op::kUpdateDownloadAndInstall,
                       [service](const json& args, Bridge::Reply reply, Bridge::Emit emit) {
                           service->download_and_install(args, reply, emit);
                       });
}

void register_operations(Bridge& bridge, Environment env) {
    Settings settings = default_settings();
    std::shared_ptr<Installer> installer;
    // Without a public key no installer is made and the null pointer is passed on.
    if (!settings.public_key.empty()) installer = make_platform_installer();
    register_operations(bridge, std::move(env), std::move(settings), std::move(installer));
}

}  // namespace brinel::update
