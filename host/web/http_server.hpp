// brinel-web's server: the asset table over HTTP/1.1 on 127.0.0.1 (GET and
// HEAD), on libsoup's SoupServer. Connections are handled by libsoup on one
// GLib main loop; no thread per connection.
//
// Descriptors: the number of open connections is capped below the process's
// descriptor limit. When a new connection would pass the cap, the connection
// open longest is closed, so idle or slow clients can never starve the server
// of descriptors (libsoup's listener stops accepting for good after a failed
// accept). A connection with no traffic in either direction for the idle
// timeout is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace brinel::web {

struct ServerOptions {
    std::uint16_t port = 0;              // 0 picks a free port
    unsigned idle_timeout_seconds = 30;  // no traffic for this long closes a connection
    std::size_t max_connections = 0;     // 0: derived from the descriptor limit
};

// The connection cap for a soft descriptor limit: room is kept for the
// listening socket, standard streams and the process's own files.
std::size_t connection_cap_for(std::uint64_t descriptor_limit);

// Raises the soft descriptor limit to the hard limit (best effort) and returns
// the soft limit in force afterwards.
std::uint64_t raise_descriptor_limit();

class Server {
public:
    // Binds 127.0.0.1:port; throws std::runtime_error with the reason on failure.
    // The server belongs to the calling thread, which must also call run().
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    std::uint16_t port() const noexcept;
    std::string base_url() const;
    std::size_t max_connections() const noexcept;

    // Serves until stop() is called or SIGINT / SIGTERM arrives.
    void run();
    // Safe from any thread.
    void stop() noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace brinel::web
