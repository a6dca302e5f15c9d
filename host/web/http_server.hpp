// A small loopback HTTP/1.1 server over the asset table (GET and HEAD only).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace brinel::web {

struct ServerOptions {
    std::string bind_address = "127.0.0.1";
    std::uint16_t port = 0;  // 0 picks a free port
};

class Server {
public:
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and listens; throws std::runtime_error with the reason on failure.
    void listen();
    std::uint16_t port() const noexcept { return port_; }
    std::string base_url() const;

    // Accepts connections until stop() is called.
    void serve_forever();
    void stop() noexcept;

private:
    ServerOptions options_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
};

// Turns one raw request head into the full response bytes (exposed for tests).
std::string respond(const std::string& request_head, bool* keep_alive);

}  // namespace brinel::web
