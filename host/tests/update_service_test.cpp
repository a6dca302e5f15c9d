// The update operations through the bridge against a loopback HTTP server:
// check, download with progress events, signature refusal, concurrency and
// the unconfigured build.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "bridge.hpp"
#include "update/log.hpp"
#include "update/service.hpp"
#include "update_test_support.hpp"

using namespace brinel;
using namespace update_test;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Serves fixed responses on 127.0.0.1, one connection at a time.
class LoopbackServer {
public:
    struct Route {
        Route(int status_ = 200, std::string body_ = "", std::string location_ = "", bool announce_length_ = true,
              std::shared_future<void> hold_ = {})
            : status(status_), body(std::move(body_)), location(std::move(location_)),
              announce_length(announce_length_), hold(std::move(hold_)) {}
        int status;
        std::string body;
        std::string location;           // for redirects
        bool announce_length;           // false: no Content-Length, body ends at close
        std::shared_future<void> hold;  // when set, the answer waits for it
    };

    LoopbackServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("cannot listen on loopback");
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }

    void route(const std::string& path, Route r) {
        const std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = std::move(r);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int requests() const { return requests_; }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            answer(client);
            ::close(client);
        }
    }

    void answer(int client) {
        std::string head;
        char buf[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            const auto n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0) return;
            head.append(buf, static_cast<std::size_t>(n));
        }
        ++requests_;
        const auto start = head.find(' ') + 1;
        const std::string path = head.substr(start, head.find(' ', start) - start);
        Route r;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            const auto it = routes_.find(path);
            if (it == routes_.end()) r = Route(404, "not found");
            else r = it->second;
        }
        if (r.hold.valid())
            while (!stop_ && r.hold.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
            }
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nConnection: close\r\n";
        if (!r.location.empty()) out += "Location: " + r.location + "\r\n";
        if (r.announce_length) out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
        out += "\r\n" + r.body;
        for (std::size_t sent = 0; sent < out.size();) {
            const auto n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, Route> routes_;
};

// Stands in for the UI thread: posted tasks run when the test pumps them.
class MainQueue {
public:
    update::Environment environment() {
        return {[this](std::function<void()> task) {
            const std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(task));
            ready_.notify_one();
        }};
    }
    // Runs posted tasks until `done` holds; fails after a generous guard.
    bool run_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!ready_.wait_until(lock, deadline, [this] { return !tasks_.empty(); })) return false;
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
};

struct Result {
    bool done = false;
    bool ok = false;
    json value;
    std::vector<json> events;
};

constexpr const char* kOrigin = "brinel://localhost";

class UpdateServiceTest : public ::testing::Test {
protected:
    UpdateServiceTest() : key_(TestKey::make()) {
        fs::create_directories(temp_root());
        package_.reserve(300000);
        for (unsigned i = 0; i < 300000; ++i) package_ += static_cast<char>(i * 7919u % 251u);
        server_.route("/pkg/Brinel_1.10.99_amd64.AppImage", {200, package_, "", true, {}});
        std::string tampered = package_;
        tampered[150000] ^= 0x20;
        server_.route("/pkg/tampered.AppImage", {200, tampered, "", true, {}});
    }

    fs::path temp_root() const { return dir_.path() / "tmp"; }
    fs::path ready() const { return dir_.path() / "ready"; }

    // A manifest offering `version` with the package at `path`, signed over the
    // good bytes; the signature names that version and file unless `signature` is given.
    std::string manifest(const std::string& version, const std::string& path, bool prehashed = true,
                         const std::string& signature = "") const {
        const std::string file = path.substr(path.rfind('/') + 1);
        return json{{"version", version},
                    {"notes", "Faster planner."},
                    {"pub_date", "2026-07-20T07:30:00Z"},
                    {"platforms",
                     {{"linux-x86_64",
                       {{"url", server_.url(path)},
                        {"signature", signature.empty()
                                          ? b64(sign(key_, package_, prehashed, release_comment(version, file)))
                                          : signature}}}}}}
            .dump();
    }

    // The settings of a test build: loopback http switched on.
    update::Settings settings(const std::string& manifest_path, const std::string& public_key) const {
        update::Settings s;
        s.endpoint = server_.url(manifest_path);
        s.public_key = public_key;
        s.current_version = "1.10.50";
        s.platforms = {"linux-x86_64"};
        s.temp_root = temp_root();
        s.allow_loopback_http = true;
        return s;
    }

    std::unique_ptr<Bridge> make_bridge(const update::Settings& s) {
        auto bridge = std::make_unique<Bridge>("k", kOrigin);
        update::register_operations(*bridge, main_.environment(), s,
                                    std::make_shared<update::ReadyFolderInstaller>(ready()));
        return bridge;
    }

    std::unique_ptr<Bridge> make_bridge(const std::string& manifest_path, const std::string& public_key) {
        return make_bridge(settings(manifest_path, public_key));
    }

    Result call(Bridge& bridge, const std::string& op, const json& args = json::object()) {
        auto result = std::make_shared<Result>();
        start(bridge, op, args, result);
        EXPECT_TRUE(main_.run_until([&] { return result->done; })) << op << " never replied";
        return *result;
    }

    void start(Bridge& bridge, const std::string& op, const json& args, const std::shared_ptr<Result>& result) {
        const json msg = {{"key", "k"}, {"id", 1}, {"op", op}, {"args", args}};
        bridge.dispatch(
            {kOrigin, true}, msg.dump(),
            [result](bool ok, const json& value) {
                EXPECT_FALSE(result->done) << "second reply";
                result->done = true;
                result->ok = ok;
                result->value = value;
            },
            [result](const json& event) {
                EXPECT_FALSE(result->done) << "event after the reply";
                result->events.push_back(event);
            });
    }

    std::string key_b64() const { return b64(key_.file()); }

    bool temp_root_empty() const { return fs::is_empty(temp_root()); }

    TempDir dir_;
    TestKey key_;
    std::string package_;
    LoopbackServer server_;
    MainQueue main_;
};

}  // namespace

TEST_F(UpdateServiceTest, GoodPackageIsVerifiedAndLeftReady) {
    // once with an announced length and a prehashed signature, once with neither
    for (const bool announce_length : {true, false}) {
        SCOPED_TRACE(announce_length ? "with Content-Length" : "without Content-Length");
        const bool prehashed = announce_length;
        server_.route("/pkg/Brinel_1.10.99_amd64.AppImage", {200, package_, "", announce_length, {}});
        server_.route("/m.json", {200, manifest("1.10.99", "/pkg/Brinel_1.10.99_amd64.AppImage", prehashed)});
        auto bridge = make_bridge("/m.json", key_b64());

        const Result check = call(*bridge, "update.check", {{"timeout", 5000}});
        ASSERT_TRUE(check.ok) << check.value;
        EXPECT_EQ(check.value,
                  (json{{"version", "1.10.99"}, {"body", "Faster planner."}, {"date", "2026-07-20T07:30:00Z"}}));

        const Result dl = call(*bridge, "update.downloadAndInstall", {{"timeout", 10000}});
        ASSERT_TRUE(dl.ok) << dl.value;
        const fs::path saved = ready() / "Brinel_1.10.99_amd64.AppImage";
        EXPECT_EQ(dl.value["installerStarted"], false);
        EXPECT_EQ(dl.value["path"], saved.string());
        EXPECT_NE(dl.value["message"].get<std::string>().find(saved.string()), std::string::npos);
        EXPECT_EQ(read_file(saved), package_);
        EXPECT_TRUE(temp_root_empty());

        ASSERT_GE(dl.events.size(), 3u);
        EXPECT_EQ(dl.events.front(),
                  (json{{"event", "Started"},
                        {"data", {{"contentLength", announce_length ? json(package_.size()) : json(nullptr)}}}}));
        EXPECT_EQ(dl.events.back(), (json{{"event", "Finished"}}));
        std::size_t total = 0;
        for (std::size_t i = 1; i + 1 < dl.events.size(); ++i) {
            ASSERT_EQ(dl.events[i]["event"], "Progress");
            total += dl.events[i]["data"]["chunkLength"].get<std::size_t>();
        }
        EXPECT_EQ(total, package_.size());
        EXPECT_GT(dl.events.size(), 4u);  // several progress steps for 300 kB
        fs::remove(saved);
    }
}

TEST_F(UpdateServiceTest, TamperedPackageIsRefusedAndDeleted) {
    server_.route("/m.json", {200, manifest("1.10.99", "/pkg/tampered.AppImage")});
    auto bridge = make_bridge("/m.json", key_b64());
    ASSERT_TRUE(call(*bridge, "update.check").ok);

    const Result dl = call(*bridge, "update.downloadAndInstall");
    EXPECT_FALSE(dl.ok);
    EXPECT_NE(dl.value.get<std::string>().find("does not match its signature"), std::string::npos) << dl.value;
    EXPECT_TRUE(temp_root_empty());
    EXPECT_FALSE(fs::exists(ready() / "tampered.AppImage"));
}

TEST_F(UpdateServiceTest, CheckAnswers) {
    const TestKey other = TestKey::make();
    json foreign = json::parse(manifest("1.10.99", "/pkg/x"));
    foreign["platforms"]["linux-x86_64"]["signature"] = b64(sign(other, package_, true, release_comment("1.10.99", "x")));
    json remote = json::parse(manifest("1.10.99", "/pkg/x"));
    remote["platforms"]["linux-x86_64"]["url"] = "http://updates.example.si/pkg/x";

    server_.route("/same.json", {200, manifest("1.10.50", "/pkg/x")});
    server_.route("/older.json", {200, manifest("1.9.99", "/pkg/x")});
    server_.route("/broken.json", {200, "{\"version\": "});
    server_.route("/gone.json", {404, "missing"});
    server_.route("/to-http.json", {302, "", server_.url("/same.json")});
    server_.route("/foreign.json", {200, foreign.dump()});
    server_.route("/remote.json", {200, remote.dump()});
    server_.route("/huge.json", {200, std::string((1 << 20) + 1, ' ')});
    struct Case {
        const char* path;
        bool ok;
        const char* fragment;  // in the error; the reply is null when ok
    };
    const Case cases[] = {
        {"/same.json", true, ""},
        {"/older.json", true, ""},
        {"/broken.json", false, "not valid JSON"},
        {"/gone.json", false, "HTTP 404"},
        {"/to-http.json", false, "redirects are followed only to https"},
        {"/foreign.json", false, "this build trusts key"},
        {"/remote.json", false, "not an https address"},
        {"/huge.json", false, "larger than the limit of 1 MiB"},
    };
    for (const auto& c : cases) {
        auto bridge = make_bridge(c.path, key_b64());
        const Result r = call(*bridge, "update.check");
        EXPECT_EQ(r.ok, c.ok) << c.path << ": " << r.value;
        if (c.ok)
            EXPECT_TRUE(r.value.is_null()) << c.path;
        else
            EXPECT_NE(r.value.get<std::string>().find(c.fragment), std::string::npos) << c.path << ": " << r.value;
        // nothing is pending after a check without an update
        const Result dl = call(*bridge, "update.downloadAndInstall");
        EXPECT_FALSE(dl.ok);
        EXPECT_EQ(dl.value, "no update is pending: check for updates first");
    }
}

TEST_F(UpdateServiceTest, SecondDownloadIsRefusedWhileOneRuns) {
    std::promise<void> release;
    server_.route("/m.json", {200, manifest("1.10.99", "/pkg/held.AppImage")});
    server_.route("/pkg/held.AppImage", {200, package_, "", true, release.get_future().share()});
    auto bridge = make_bridge("/m.json", key_b64());
    ASSERT_TRUE(call(*bridge, "update.check").ok);

    auto first = std::make_shared<Result>();
    start(*bridge, "update.downloadAndInstall", json::object(), first);
    const Result second = call(*bridge, "update.downloadAndInstall");
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.value, "an update download is already running");
    EXPECT_FALSE(first->done);

    release.set_value();
    ASSERT_TRUE(main_.run_until([&] { return first->done; }));
    EXPECT_TRUE(first->ok) << first->value;
    EXPECT_TRUE(fs::exists(ready() / "held.AppImage"));
}

TEST_F(UpdateServiceTest, ClosingCancelsARunningDownload) {
    std::promise<void> never;
    server_.route("/m.json", {200, manifest("1.10.99", "/pkg/held.AppImage")});
    server_.route("/pkg/held.AppImage", {200, package_, "", true, never.get_future().share()});
    auto bridge = make_bridge("/m.json", key_b64());
    ASSERT_TRUE(call(*bridge, "update.check").ok);

    auto result = std::make_shared<Result>();
    start(*bridge, "update.downloadAndInstall", {{"timeout", 60000}}, result);
    bridge.reset();  // as when the window closes: cancels the transfer and waits for it
    ASSERT_TRUE(main_.run_until([&] { return result->done; }));
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->value, "the update transfer was cancelled");
    EXPECT_TRUE(temp_root_empty());
    never.set_value();
}

TEST_F(UpdateServiceTest, UnconfiguredBuildFetchesNothing) {
    server_.route("/m.json", {200, manifest("1.10.99", "/pkg/Brinel_1.10.99_amd64.AppImage")});
    auto bridge = make_bridge("/m.json", "");
    for (const char* op : {"update.check", "update.downloadAndInstall"}) {
        const Result r = call(*bridge, op);
        EXPECT_FALSE(r.ok) << op;
        EXPECT_EQ(r.value, "updates are not configured in this build") << op;
    }
    EXPECT_EQ(server_.requests(), 0);
}

TEST_F(UpdateServiceTest, AShippedBuildRefusesPlainHttpToLoopback) {
    // this suite runs on a build configured as shipped: the compiled-in
    // settings fetch https only
    const update::Settings compiled = update::default_settings();
    EXPECT_FALSE(compiled.allow_loopback_http);
    server_.route("/m.json", {200, manifest("1.10.99", "/pkg/Brinel_1.10.99_amd64.AppImage")});
    update::Settings s = settings("/m.json", key_b64());
    s.allow_loopback_http = compiled.allow_loopback_http;
    auto bridge = make_bridge(s);
    const Result r = call(*bridge, "update.check");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.value, "refused to fetch " + server_.url("/m.json") + ": only https addresses are allowed");
    EXPECT_EQ(server_.requests(), 0);
}

// An older release, correctly signed with the real minisign program, offered
// as a newer version: refused at the check and, should such an offer reach
// the download, before anything is fetched.
TEST_F(UpdateServiceTest, AnOlderSignedPackageCannotBeReplayedAsANewVersion) {
    const MinisignKey real_key = minisign_key(dir_.path());
    const std::string public_key = b64(real_key.pub_file());
    const fs::path old_package = dir_.path() / "Brinel_1.9.0_x64-setup.exe";
    write_file(old_package, package_);
    const std::string old_signature =
        b64(minisign_sign(real_key, old_package, "timestamp:1760000000\tfile:Brinel_1.9.0_x64-setup.exe\tversion:1.9.0"));
    server_.route("/pkg/Brinel_1.9.0_x64-setup.exe", {200, package_});
    server_.route("/pkg/Brinel_1.10.99_x64-setup.exe", {200, package_});

    struct Case {
        const char* label;
        std::string path;       // where the manifest says the package is
        std::string signature;  // base64 signature file in the manifest
        const char* error;
    };
    const fs::path renamed = dir_.path() / "Brinel_1.10.99_x64-setup.exe";
    write_file(renamed, package_);
    const auto signed_as = [&](const std::string& comment) { return b64(minisign_sign(real_key, renamed, comment)); };
    const Case cases[] = {
        {"the old package under its own name", "/pkg/Brinel_1.9.0_x64-setup.exe", old_signature,
         "the trusted comment names version 1.9.0, but the update offers 1.10.99"},
        {"the old package renamed", "/pkg/Brinel_1.10.99_x64-setup.exe", old_signature,
         "the trusted comment names version 1.9.0, but the update offers 1.10.99"},
        {"right version, other file", "/pkg/Brinel_1.10.99_x64-setup.exe",
         signed_as("timestamp:1\tfile:Brinel_1.10.99_x64-setup.msi\tversion:1.10.99"),
         "the trusted comment names file Brinel_1.10.99_x64-setup.msi, but the update offers "
         "Brinel_1.10.99_x64-setup.exe"},
        {"minisign's default comment", "/pkg/Brinel_1.10.99_x64-setup.exe",
         signed_as("timestamp:1\tfile:Brinel_1.10.99_x64-setup.exe\thashed"),
         "the trusted comment does not name the version"},
        {"no file named", "/pkg/Brinel_1.10.99_x64-setup.exe", signed_as("version:1.10.99"),
         "the trusted comment does not name the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        server_.route("/m.json", {200, manifest("1.10.99", c.path, true, c.signature)});
        auto bridge = make_bridge("/m.json", public_key);
        const int before = server_.requests();
        const Result check = call(*bridge, "update.check");
        EXPECT_FALSE(check.ok);
        EXPECT_EQ(check.value, std::string("update signature: ") + c.error);
        EXPECT_EQ(server_.requests(), before + 1);  // the manifest only

        // the download refuses the same offer on its own, before fetching it
        update::Release release;
        release.version = "1.10.99";
        release.platform = "linux-x86_64";
        release.url = server_.url(c.path);
        release.signature = c.signature;
        const update::Updater updater(settings("/m.json", public_key),
                                      std::make_shared<update::ReadyFolderInstaller>(ready()));
        bool started = false;
        update::DownloadProgress progress;
        progress.started = [&](std::optional<std::uint64_t>) { started = true; };
        try {
            updater.download_and_install(release, std::chrono::milliseconds(5000), progress);
            ADD_FAILURE() << "installed";
        } catch (const update::UpdateError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("update signature: ") + c.error);
        }
        EXPECT_FALSE(started);
        EXPECT_EQ(server_.requests(), before + 1);
        EXPECT_TRUE(!fs::exists(ready()) || fs::is_empty(ready()));
        EXPECT_TRUE(temp_root_empty());
    }

    // the same program's signature naming the offered version and file is accepted
    const std::string good = signed_as("timestamp:1\tfile:Brinel_1.10.99_x64-setup.exe\tversion:1.10.99");
    server_.route("/m.json", {200, manifest("1.10.99", "/pkg/Brinel_1.10.99_x64-setup.exe", true, good)});
    auto bridge = make_bridge("/m.json", public_key);
    ASSERT_TRUE(call(*bridge, "update.check").ok);
    const Result dl = call(*bridge, "update.downloadAndInstall");
    ASSERT_TRUE(dl.ok) << dl.value;
    EXPECT_EQ(read_file(ready() / "Brinel_1.10.99_x64-setup.exe"), package_);
}
