#include "http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "../src/asset_service.hpp"

namespace brinel::web {
namespace {

constexpr std::size_t kMaxHead = 16 * 1024;

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string status_only(int status, const char* reason, const char* extra = "") {
    std::ostringstream out;
    out << "HTTP/1.1 " << status << ' ' << reason << "\r\n"
        << "Content-Type: text/plain; charset=utf-8\r\nX-Content-Type-Options: nosniff\r\n" << extra
        << "Content-Length: " << std::strlen(reason) + 1 << "\r\nConnection: close\r\n\r\n"
        << reason << "\n";
    return out.str();
}

bool send_all(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void handle_connection(int fd) {
    std::string buffer;
    char chunk[4096];
    for (;;) {
        std::size_t end;
        while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
            if (buffer.size() > kMaxHead) {
                send_all(fd, status_only(431, "Request Header Fields Too Large"));
                ::close(fd);
                return;
            }
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 30000) <= 0) { ::close(fd); return; }  // idle keep-alive
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) { ::close(fd); return; }
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
        const std::string head = buffer.substr(0, end + 4);
        buffer.erase(0, end + 4);
        bool keep_alive = false;
        if (!send_all(fd, respond(head, &keep_alive)) || !keep_alive) break;
    }
    ::close(fd);
}

}  // namespace

std::string respond(const std::string& head, bool* keep_alive) {
    *keep_alive = false;
    std::istringstream in(head);
    std::string method, target, version;
    in >> method >> target >> version;
    if (method.empty() || target.empty() || version.rfind("HTTP/1.", 0) != 0)
        return status_only(400, "Bad Request");
    bool has_body = false;
    bool close_requested = version == "HTTP/1.0";
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = lower(line.substr(0, colon));
        std::string value = lower(line.substr(colon + 1));
        if (name == "content-length" && value.find_first_not_of(" \r0") != std::string::npos) has_body = true;
        if (name == "transfer-encoding") has_body = true;
        if (name == "connection") {
            if (value.find("close") != std::string::npos) close_requested = true;
            if (value.find("keep-alive") != std::string::npos) close_requested = false;
        }
    }
    if (method != "GET" && method != "HEAD")
        return status_only(405, "Method Not Allowed", "Allow: GET, HEAD\r\n");
    if (has_body) return status_only(400, "Bad Request");
    if (target.empty() || target[0] != '/') return status_only(400, "Bad Request");

    const AssetResponse r = serve_asset(target);
    std::ostringstream out;
    out << "HTTP/1.1 " << r.status << ' ' << r.reason << "\r\n";
    for (const auto& [name, value] : r.headers) out << name << ": " << value << "\r\n";
    out << "Cache-Control: no-cache\r\n"
        << "Content-Length: " << r.body.size() << "\r\n"
        << "Connection: " << (close_requested ? "close" : "keep-alive") << "\r\n\r\n";
    if (method == "GET") out << r.body;
    *keep_alive = !close_requested;
    return out.str();
}

Server::Server(ServerOptions options) : options_(std::move(options)) {}

Server::~Server() {
    if (fd_ >= 0) ::close(fd_);
}

void Server::listen() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(options_.port);
    if (::inet_pton(AF_INET, options_.bind_address.c_str(), &addr.sin_addr) != 1)
        throw std::runtime_error("not an IPv4 address: " + options_.bind_address);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("cannot bind " + options_.bind_address + ":" +
                                 std::to_string(options_.port) + ": " + std::strerror(errno));
    if (::listen(fd_, 64) != 0) throw std::runtime_error(std::string("listen: ") + std::strerror(errno));
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
}

std::string Server::base_url() const {
    return "http://" + options_.bind_address + ":" + std::to_string(port_) + "/";
}

void Server::serve_forever() {
    while (!stopping_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        int one = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::thread(handle_connection, client).detach();
    }
}

void Server::stop() noexcept { stopping_ = true; }

}  // namespace brinel::web
