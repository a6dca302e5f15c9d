// brinel-web, the real program, over real sockets: the answers (methods,
// traversal, headers, 404s, the policy header), keep-alive, the address it
// prints, and that idle, slow or too many clients never keep a normal request
// from being served.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Bounds for conditions that normally hold within milliseconds; only a
// failure waits this long.
constexpr auto kGenerous = std::chrono::seconds(20);

// brinel-web started with `args`, optionally under a descriptor limit.
class WebServer {
public:
    // Forks and execs brinel-web with "--port 0" followed by args; a descriptor_limit of 0 sets no
    // RLIMIT_NOFILE. The child's stdout goes to a pipe, and the parent reads the first line from
    // it to learn the port.
    explicit WebServer(std::vector<std::string> args = {}, rlim_t descriptor_limit = 0) {
        int out[2];
        // O_CLOEXEC stops both pipe ends leaking into the exec'd program. dup2 does not copy the
        // flag, so descriptor 1 stays open across execv.
        if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        // In the child, _exit(127) runs only if execv fails.
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            if (descriptor_limit) {
                const rlimit limit{descriptor_limit, descriptor_limit};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            }
            // The argv entries point into args, which the child keeps alive until execv.
            std::vector<char*> argv{const_cast<char*>(BRINEL_WEB_BINARY), const_cast<char*>("--port"),
                                    const_cast<char*>("0")};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(BRINEL_WEB_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // the first line is the base URL
        const auto deadline = Clock::now() + kGenerous;
        char c;
        // Reads one byte at a time so that it stops exactly at the newline. The 100 ms poll lets
        // the deadline be checked. A poll error, EOF or the deadline ends the loop with a partial
        // line, which the check below rejects.
        while (first_line_.empty() || first_line_.back() != '\n') {
            pollfd p{out[0], POLLIN, 0};
            if (Clock::now() > deadline || ::poll(&p, 1, 100) < 0) break;
            if (p.revents == 0) continue;
            if (::read(out[0], &c, 1) != 1) break;
            first_line_ += c;
        }
        out_ = out[0];
        const auto colon = first_line_.rfind(':');
        if (first_line_.rfind("http://127.0.0.1:", 0) != 0 || colon == std::string::npos)
            throw std::runtime_error("brinel-web printed '" + first_line_ + "'");
        port_ = static_cast<std::uint16_t>(std::stoi(first_line_.substr(colon + 1)));
    }
    // SIGTERM, then waitpid reaps the child so no zombie remains between tests.
    ~WebServer() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ::close(out_);
    }
    std::uint16_t port() const { return port_; }
    const std::string& first_line() const { return first_line_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string first_line_;
    std::uint16_t port_ = 0;
};

class Socket {
public:
    // Connects in the constructor. connected() reports whether both socket and connect succeeded;
    // the other methods do not check it.
    explicit Socket(std::uint16_t port, const char* address = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        ::inet_pton(AF_INET, address, &addr.sin_addr);
        connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    bool connected() const { return connected_; }

    // MSG_NOSIGNAL makes a write to a connection the server closed return an error instead of
    // raising SIGPIPE. The loop covers partial sends.
    bool send(const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const auto n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Reads one response; its body unless `head_request`. Empty when the
    // connection ends first or nothing complete arrives within the bound.
    std::string response(bool head_request = false) {
        // Reads until the header ends, then up to that end + 4 + Content-Length. With the blank
        // line at 100 and Content-Length 500, total is 604. A HEAD gives 104, because no body
        // follows. The length is read only from "Content-Length: " in that exact case, and only
        // before the blank line; without it, the length is 0.
        const auto deadline = Clock::now() + kGenerous;
        std::string data;
        std::size_t end = std::string::npos, total = std::string::npos;
        while (total == std::string::npos || data.size() < total) {
            if (!read_some(data, deadline)) return {};
            if (end == std::string::npos && (end = data.find("\r\n\r\n")) != std::string::npos) {
                std::size_t length = 0;
                const auto at = data.find("\r\nContent-Length: ");
                if (at != std::string::npos && at < end) length = std::stoul(data.substr(at + 18));
                total = end + 4 + (head_request ? 0 : length);
            }
        }
        // Bytes past this response are kept for the next read instead of being lost.
        buffered_ = data.substr(total);
        return data.substr(0, total);
    }

    // True when the server closes the connection within the bound.
    bool closed_by_server() {
        // Discards incoming data until the deadline or the end of the connection. It is true only
        // when recv reported the end, not when the deadline passed.
        const auto deadline = Clock::now() + kGenerous;
        std::string ignored;
        while (read_some(ignored, deadline)) {
        }
        return eof_;
    }

private:
    bool read_some(std::string& data, Clock::time_point deadline) {
        // Buffered bytes are handed out before the socket is read again.
        if (!buffered_.empty()) {
            data += buffered_;
            buffered_.clear();
            return true;
        }
        // The remaining time in milliseconds; once it is gone, false is returned without setting
        // eof_.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd_, POLLIN, 0};
        // A timeout or poll error also leaves eof_ unchanged, so it does not count as a close.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
        char buf[65536];
        const auto n = ::recv(fd_, buf, sizeof buf, 0);
        // recv returning 0 (the peer closed) or an error both count as the end of the connection.
        if (n <= 0) {
            eof_ = true;
            return false;
        }
        data.append(buf, static_cast<std::size_t>(n));
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
    bool eof_ = false;
    std::string buffered_;
};

std::string without_date(std::string response) {
    const auto at = response.find("\r\nDate: ");
    // Erases from "\r\nDate: " up to the next CRLF, leaving that CRLF, so responses can be
    // compared regardless of the clock.
    if (at != std::string::npos) response.erase(at, response.find("\r\n", at + 2) - at);
    return response;
}

// One request on a fresh connection to the shared server; `keep_alive` tells
// whether the connection then serves a second request.
std::string respond(const std::string& request, bool* keep_alive) {
    // One server shared by every respond call, started on first use and stopped at program exit.
    static WebServer server;
    Socket s(server.port());
    if (!s.connected() || !s.send(request)) return {};
    const std::string answer = s.response(request.rfind("HEAD ", 0) == 0);
    *keep_alive = s.send("HEAD /index.html HTTP/1.1\r\nHost: x\r\n\r\n") && !s.response(true).empty();
    return without_date(answer);
}

std::string status_line(const std::string& response) { return response.substr(0, response.find("\r\n")); }

// A plain request on a new connection; true when index.html came back whole.
bool index_served(std::uint16_t port) {
    Socket s(port);
    if (!s.connected() || !s.send("GET /index.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")) return false;
    const std::string r = s.response();
    // Looking for "</html>" ensures the body arrived in full, not just the status line.
    return r.rfind("HTTP/1.1 200 OK\r\n", 0) == 0 && r.find("</html>") != std::string::npos;
}

}  // namespace

TEST(HttpServer, AnswersGetAndHeadOnly) {
    bool keep = false;
    const std::string get = respond("GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n", &keep);
    EXPECT_EQ(get.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_NE(get.find("Content-Security-Policy: default-src 'self';"), std::string::npos);
    EXPECT_TRUE(keep);
    const std::string head = respond("HEAD /index.html HTTP/1.1\r\nHost: x\r\n\r\n", &keep);
    // HEAD must send the same headers as GET, Content-Length included, and nothing after the blank
    // line.
    EXPECT_EQ(head.substr(0, head.find("\r\n\r\n")), get.substr(0, get.find("\r\n\r\n")));
    EXPECT_EQ(head.size(), head.find("\r\n\r\n") + 4);  // no body

    // The last case announces a 100-byte body but never sends it. The 405 must come without
    // waiting for that body.
    for (const char* req : {"POST / HTTP/1.1\r\nHost: x\r\n\r\n", "PUT / HTTP/1.1\r\nHost: x\r\n\r\n",
                            "DELETE / HTTP/1.1\r\nHost: x\r\n\r\n",
                            "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n"}) {
        const std::string r = respond(req, &keep);
        EXPECT_EQ(r.rfind("HTTP/1.1 405", 0), 0u) << req;
        EXPECT_NE(r.find("\r\nAllow: GET, HEAD\r\n"), std::string::npos) << req;
    }
    // malformed, no Host in HTTP/1.1, or a body (answered without waiting for it)
    for (const char* req : {"garbage\r\n\r\n", "GET index.html HTTP/1.1\r\nHost: x\r\n\r\n", "GET / SPDY/3\r\n\r\n",
                            "GET / HTTP/1.1\r\n\r\n", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\n",
                            "GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"})
        EXPECT_EQ(status_line(respond(req, &keep)).substr(9, 3), "400") << req;
    // Traversal, encoded traversal, unknown files and a directory all give 404, with nosniff and
    // no policy header.
    for (const char* target : {"/../etc/passwd", "/%2e%2e/CMakeLists.txt", "/nope.html", "/js/"}) {
        const std::string r = respond(std::string("GET ") + target + " HTTP/1.1\r\nHost: x\r\n\r\n", &keep);
        EXPECT_EQ(r.rfind("HTTP/1.1 404", 0), 0u) << target;
        EXPECT_NE(r.find("\r\nX-Content-Type-Options: nosniff\r\n"), std::string::npos) << target;
        EXPECT_EQ(r.find("Content-Security-Policy"), std::string::npos) << target;
    }
    // After Connection: close, the follow-up HEAD gets no answer.
    respond("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", &keep);
    EXPECT_FALSE(keep);
}

// Compares the headers the server sends with those of the asset table. Only HTML, including "/"
// and a query on the index, gets the policy header.
TEST(HttpServer, TypesAndPolicyAsTheAssetService) {
    bool keep = false;
    struct Case {
        const char* path;
        const char* type;
        bool policy;
    };
    for (const Case& c : {Case{"/", "text/html; charset=utf-8", true},
                          Case{"/index.html?v=2", "text/html; charset=utf-8", true},
                          Case{"/js/main.js", "text/javascript; charset=utf-8", false},
                          Case{"/manifest.webmanifest", "application/manifest+json", false}}) {
        const std::string r = respond(std::string("GET ") + c.path + " HTTP/1.1\r\nHost: x\r\n\r\n", &keep);
        EXPECT_EQ(status_line(r), "HTTP/1.1 200 OK") << c.path;
        EXPECT_NE(r.find(std::string("\r\nContent-Type: ") + c.type + "\r\n"), std::string::npos) << c.path;
        EXPECT_NE(r.find("\r\nX-Content-Type-Options: nosniff\r\n"), std::string::npos) << c.path;
        EXPECT_NE(r.find("\r\nCache-Control: no-cache\r\n"), std::string::npos) << c.path;
        EXPECT_EQ(r.find("\r\nContent-Security-Policy: ") != std::string::npos, c.policy) << c.path;
    }
}

TEST(HttpServer, PrintsItsAddressAndListensOnLoopbackOnly) {
    const WebServer server;
    EXPECT_EQ(server.first_line(), "http://127.0.0.1:" + std::to_string(server.port()) + "/\n");
    EXPECT_TRUE(index_served(server.port()));
    // bound to 127.0.0.1 itself, not to every address
    EXPECT_FALSE(Socket(server.port(), "127.0.0.2").connected());
}

TEST(HttpServer, IdleAndSlowClientsDoNotDelayOthers) {
    const WebServer server;
    // 300 connections that never send anything, 50 that stopped mid-header
    std::vector<std::unique_ptr<Socket>> idle;
    // Connections 0–299 send nothing; 300–349 stop partway through the Host header.
    for (int i = 0; i < 350; ++i) {
        idle.push_back(std::make_unique<Socket>(server.port()));
        ASSERT_TRUE(idle.back()->connected()) << i;
        if (i >= 300) {
            ASSERT_TRUE(idle.back()->send("GET /index.html HTTP/1.1\r\nHo"));
        }
    }
    EXPECT_TRUE(index_served(server.port()));

    // 50 clients sending their requests a byte at a time, in turns; plain
    // requests in between are answered while they are all unfinished
    const std::string request = "GET /js/main.js HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    std::vector<std::unique_ptr<Socket>> slow;
    for (int i = 0; i < 50; ++i) slow.push_back(std::make_unique<Socket>(server.port()));
    // Each round sends one byte on every slow connection. At byte 0, 16, 32 and so on, a fresh
    // client must still be served in full.
    for (std::size_t at = 0; at < request.size(); ++at) {
        for (auto& s : slow) ASSERT_TRUE(s->send(request.substr(at, 1)));
        if (at % 16 == 0) {
            EXPECT_TRUE(index_served(server.port())) << "after " << at << " bytes";
        }
    }
    for (auto& s : slow) EXPECT_EQ(status_line(s->response()), "HTTP/1.1 200 OK");
    // the ones that stopped mid-header were kept waiting, not dropped
    for (std::size_t i = 300; i < idle.size(); ++i) {
        // "Ho" followed by "st: x\r\n\r\n" completes a valid Host header and the request.
        ASSERT_TRUE(idle[i]->send("st: x\r\n\r\n"));
        EXPECT_EQ(status_line(idle[i]->response()), "HTTP/1.1 200 OK") << i;
    }
}

TEST(HttpServer, AtTheDescriptorLimitTheOldestConnectionsMakeRoom) {
    // 64 descriptors in all: far fewer than the clients below
    const WebServer server({}, 64);
    std::vector<std::unique_ptr<Socket>> idle;
    for (int i = 0; i < 150; ++i) {
        idle.push_back(std::make_unique<Socket>(server.port()));
        ASSERT_TRUE(idle.back()->connected()) << i;
    }
    EXPECT_TRUE(index_served(server.port()));
    EXPECT_TRUE(idle.front()->closed_by_server());
    // and it keeps serving
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(index_served(server.port())) << i;
}

TEST(HttpServer, ConnectionCapClosesTheOldestFirst) {
    // Six connections against a cap of 4: the newest is served and the first two are closed.
    const WebServer server({"--max-connections", "4"});
    std::vector<std::unique_ptr<Socket>> idle;
    for (int i = 0; i < 6; ++i) idle.push_back(std::make_unique<Socket>(server.port()));
    // a request on the newest of the open connections is still answered
    ASSERT_TRUE(idle.back()->send("GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_EQ(status_line(idle.back()->response()), "HTTP/1.1 200 OK");
    EXPECT_TRUE(idle[0]->closed_by_server());
    EXPECT_TRUE(idle[1]->closed_by_server());
}

TEST(HttpServer, IdleConnectionsAreClosedAfterTheTimeout) {
    // Both a silent connection and one holding half a request line must be closed once idle. The
    // wait is bounded by kGenerous.
    const WebServer server({"--idle-timeout", "1"});
    Socket quiet(server.port());
    ASSERT_TRUE(quiet.connected());
    Socket half(server.port());
    ASSERT_TRUE(half.send("GET / HTTP/1.1\r\n"));
    EXPECT_TRUE(quiet.closed_by_server());
    EXPECT_TRUE(half.closed_by_server());
    EXPECT_TRUE(index_served(server.port()));
}
