/*
 * Serves the packed assets over HTTP on the IPv4 loopback with libsoup, on a private GMainContext
 * that is pushed as thread default while the server is built, run and torn down. Each request head
 * first meets an early handler, which refuses other methods and any request with a body by pausing
 * the message and taking over its connection from an idle callback. The main handler answers from
 * serve_asset. A connection's first request registers its socket and applies the idle timeout;
 * when the open connections exceed the cap, the oldest are shut down. Weak references drop each
 * record once libsoup frees the socket.
 */
#include "http_server.hpp"

#include <glib-unix.h>
#include <libsoup/soup.h>
#include <sys/resource.h>

#include <algorithm>
#include <sys/socket.h>

#include <csignal>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "../src/asset_service.hpp"

namespace brinel::web {
namespace {

// Descriptors kept free for everything that is not a client connection.
constexpr std::uint64_t kReservedDescriptors = 32;

// Builds a whole raw response for a connection libsoup no longer writes to. extra_headers must be
// empty or end in CRLF, because it goes straight before Content-Length. The body is the reason
// plus a newline, so "Bad Request" gives Content-Length 12.
std::string plain_text(unsigned status, const char* reason, const char* extra_headers) {
    const std::string body = std::string(reason) + "\n";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: text/plain; charset=utf-8\r\nX-Content-Type-Options: nosniff\r\n" + extra_headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The same short answer, but through libsoup for a message it still owns; Connection: close stops
// the client reusing the connection.
void plain_answer(SoupServerMessage* msg, unsigned status, const char* reason) {
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
    soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
    soup_message_headers_replace(headers, "Connection", "close");
    const std::string body = std::string(reason) + "\n";
    soup_server_message_set_status(msg, status, reason);
    soup_server_message_set_response(msg, "text/plain; charset=utf-8", SOUP_MEMORY_COPY, body.data(), body.size());
}

bool is_get_or_head(const char* method) {
    return std::strcmp(method, "GET") == 0 || std::strcmp(method, "HEAD") == 0;
}

// A refusal sent before the request body: libsoup would first wait for the
// whole body, which a client may never send, so the connection is taken over,
// answered and closed. The message is paused in the early handler and taken
// over from an idle callback, outside libsoup's own reading.
struct Refusal {
    SoupServerMessage* msg;
    std::string answer;
};

// Runs once, because it returns G_SOURCE_REMOVE. If the connection can no longer be stolen,
// nothing is written and only the message reference and the Refusal are released. Write and close
// errors are ignored, since the connection is dropped either way.
gboolean send_refusal(gpointer data) {
    auto* refusal = static_cast<Refusal*>(data);
    if (GIOStream* stream = soup_server_message_steal_connection(refusal->msg)) {
        g_output_stream_write_all(g_io_stream_get_output_stream(stream), refusal->answer.data(),
                                  refusal->answer.size(), nullptr, nullptr, nullptr);
        g_io_stream_close(stream, nullptr, nullptr);
        g_object_unref(stream);
    }
    g_object_unref(refusal->msg);
    delete refusal;
    return G_SOURCE_REMOVE;
}

// The pause keeps libsoup from starting on the body. The extra reference keeps the message alive
// until send_refusal releases it. The idle source goes to the thread-default context, which during
// run() is the server's own.
void refuse_before_body(SoupServerMessage* msg, std::string answer) {
    soup_server_message_pause(msg);
    auto* refusal = new Refusal{SOUP_SERVER_MESSAGE(g_object_ref(msg)), std::move(answer)};
    GSource* idle = g_idle_source_new();
    g_source_set_callback(idle, send_refusal, refusal, nullptr);
    g_source_attach(idle, g_main_context_get_thread_default());
    g_source_unref(idle);
}

// Runs once the request head is read, before any body: only bodiless GET and
// HEAD requests go on to the handler.
void early_handler(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer) {
    // Any method but GET or HEAD, such as POST, gets a 405 with an Allow header.
    if (!is_get_or_head(soup_server_message_get_method(msg)))
        return refuse_before_body(msg, plain_text(405, "Method Not Allowed", "Allow: GET, HEAD\r\n"));
    SoupMessageHeaders* request = soup_server_message_get_request_headers(msg);
    const SoupEncoding encoding = soup_message_headers_get_encoding(request);
    // Content-Length 0 counts as no body; a chunked body or any non-zero length is refused with
    // 400.
    const bool has_body = encoding != SOUP_ENCODING_NONE &&
                          !(encoding == SOUP_ENCODING_CONTENT_LENGTH && soup_message_headers_get_content_length(request) == 0);
    if (has_body) refuse_before_body(msg, plain_text(400, "Bad Request", ""));
}

void handler(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer) {
    GUri* uri = soup_server_message_get_uri(msg);
    const char* path = uri ? g_uri_get_path(uri) : nullptr;
    // A missing URI or a path that does not start with '/' is answered without calling
    // serve_asset.
    if (!path || path[0] != '/') return plain_answer(msg, 400, "Bad Request");
    const AssetResponse r = serve_asset(path);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
    // Content-Type is kept out of the header copy and given to set_response, which sets that
    // header itself. Without one, octet-stream is used.
    std::string content_type = "application/octet-stream";
    for (const auto& [name, value] : r.headers) {
        if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0)
            content_type = value;
        else
            soup_message_headers_replace(headers, name.c_str(), value.c_str());
    }
    // Set after the copy loop, so it replaces any Cache-Control from serve_asset.
    soup_message_headers_replace(headers, "Cache-Control", "no-cache");
    soup_server_message_set_status(msg, static_cast<guint>(r.status), r.reason.c_str());
    // HEAD: libsoup sends the headers of this body (its length included) without the body
    soup_server_message_set_response(msg, content_type.c_str(), SOUP_MEMORY_COPY, r.body.data(), r.body.size());
}

}  // namespace

// Leaves kReservedDescriptors free and caps the count at 4096, with a floor of 8. A limit of 1024
// gives 992; 40 gives 8, since 40 <= 32 + 8; 1048576 gives 4096.
std::size_t connection_cap_for(std::uint64_t descriptor_limit) {
    if (descriptor_limit <= kReservedDescriptors + 8) return 8;
    return static_cast<std::size_t>(std::min<std::uint64_t>(descriptor_limit - kReservedDescriptors, 4096));
}

// Lifts the soft limit to the hard one; if that fails, the old soft limit stays. A failed
// getrlimit is taken as 1024, and an unlimited one as 1 << 20, which connection_cap_for turns into
// 4096.
std::uint64_t raise_descriptor_limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur != limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY ? 1u << 20 : limit.rlim_cur;
}

struct Server::Impl {
    ServerOptions options;
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    SoupServer* server = nullptr;
    std::uint16_t port = 0;
    std::size_t cap = 0;

    // Open client connections by their socket, and the same in the order they
    // were first seen (oldest first).
    struct Connection {
        // Back pointer so the static weak-ref callback can reach the maps.
        Server::Impl* owner;
        // Key into by_age; taken from next_order, so later connections sort after earlier ones.
        std::uint64_t order;
        bool shut = false;  // closed by us, libsoup not yet done with it
    };
    // Both maps hold the same connections; track adds to both and forget removes from both.
    std::unordered_map<GSocket*, Connection*> connections;
    std::map<std::uint64_t, GSocket*> by_age;
    std::uint64_t next_order = 0;

    static void on_request_started(SoupServer*, SoupServerMessage* msg, gpointer self) {
        static_cast<Impl*>(self)->track(soup_server_message_get_socket(msg));
    }

    // Called as the socket is finalized; the pointer is only used as a map key.
    static void on_socket_gone(gpointer data, GObject* socket) {
        auto* c = static_cast<Connection*>(data);
        c->owner->forget(reinterpret_cast<GSocket*>(socket), c);
    }

    void forget(GSocket* socket, Connection* c) {
        connections.erase(socket);
        by_age.erase(c->order);
        delete c;
    }

    // Every request start passes here; a connection's first one registers it.
    void track(GSocket* socket) {
        // Later requests on a kept-alive connection stop here, so the timeout and the cap check
        // run once per connection.
        if (!socket || connections.count(socket)) return;
        if (options.idle_timeout_seconds > 0) g_socket_set_timeout(socket, options.idle_timeout_seconds);
        auto* c = new Connection{this, next_order++};
        connections.emplace(socket, c);
        by_age.emplace(c->order, socket);
        g_object_weak_ref(G_OBJECT(socket), &Impl::on_socket_gone, c);
        // Over the cap: close the oldest connections that are still open. The
        // shutdown makes libsoup see the end of the stream and let it go.
        const auto open = [](GSocket* s, const Connection* conn) { return !conn->shut && !g_socket_is_closed(s); };
        // Connections that are shut but not yet freed are still in the maps, so only the open ones
        // are counted.
        std::size_t count = 0;
        for (const auto& [s, conn] : connections)
            if (open(s, conn)) ++count;
        // With cap 8 and a ninth open socket arriving, count is 9. The oldest open socket is shut
        // and count falls to 8. The new socket is never chosen.
        for (auto it = by_age.begin(); count > cap && it != by_age.end(); ++it) {
            Connection* oldest = connections.at(it->second);
            if (it->second == socket || !open(it->second, oldest)) continue;
            g_socket_shutdown(it->second, TRUE, TRUE, nullptr);
            oldest->shut = true;
            --count;
        }
    }

    // Weak references are removed first, so sockets finalized during soup_server_disconnect cannot
    // call forget on an Impl being destroyed.
    ~Impl() {
        for (auto& [socket, c] : connections) {
            g_object_weak_unref(G_OBJECT(socket), &Impl::on_socket_gone, c);
            delete c;
        }
        connections.clear();
        if (server) {
            g_main_context_push_thread_default(context);
            soup_server_disconnect(server);
            g_object_unref(server);
            g_main_context_pop_thread_default(context);
        }
        if (loop) g_main_loop_unref(loop);
        if (context) g_main_context_unref(context);
    }
};

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.options = options;
    // A max_connections of 0 means the cap comes from the descriptor limit, and only then is that
    // limit raised.
    s.cap = options.max_connections ? options.max_connections : connection_cap_for(raise_descriptor_limit());
    s.context = g_main_context_new();
    s.loop = g_main_loop_new(s.context, FALSE);
    // Pushed so the sources libsoup creates for the server and its listener attach to the private
    // context.
    g_main_context_push_thread_default(s.context);
    s.server = soup_server_new("server-header", nullptr, nullptr);
    soup_server_add_early_handler(s.server, nullptr, early_handler, nullptr, nullptr);
    soup_server_add_handler(s.server, nullptr, handler, nullptr, nullptr);
    g_signal_connect(s.server, "request-started", G_CALLBACK(&Impl::on_request_started), &s);
    // Our own listening socket for a deeper accept queue than libsoup's
    // default of 10, so a burst of clients is not made to retry.
    GError* error = nullptr;
    // Listens on IPv4 only, bound to 127.0.0.1. A port of 0 lets the system pick one, which is
    // read back below.
    GSocket* socket = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, &error);
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* address = g_inet_socket_address_new(loopback, options.port);
    bool ok = socket != nullptr;
    if (ok) {
        g_socket_set_listen_backlog(socket, SOMAXCONN);
        ok = g_socket_bind(socket, address, TRUE, &error) && g_socket_listen(socket, &error) &&
             soup_server_listen_socket(s.server, socket, static_cast<SoupServerListenOptions>(0), &error);
    }
    if (ok) {
        GSocketAddress* bound = g_socket_get_local_address(socket, nullptr);
        if (bound) {
            s.port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
            g_object_unref(bound);
        }
    }
    g_object_unref(address);
    g_object_unref(loopback);
    if (socket) g_object_unref(socket);
    g_main_context_pop_thread_default(s.context);
    // All objects are released before throwing, so the caller gets an exception and nothing is
    // left listening.
    if (!ok) {
        const std::string reason = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options.port) + ": " + reason);
    }
}

Server::~Server() = default;

std::uint16_t Server::port() const noexcept { return impl_->port; }

std::string Server::base_url() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/"; }

std::size_t Server::max_connections() const noexcept { return impl_->cap; }

void Server::run() {
    Impl& s = *impl_;
    g_main_context_push_thread_default(s.context);
    const auto quit = [](gpointer loop) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        // Returning CONTINUE keeps the signal source; run() destroys it after the loop ends.
        return G_SOURCE_CONTINUE;
    };
    guint signal_sources[2] = {0, 0};
    int i = 0;
    for (const int sig : {SIGINT, SIGTERM}) {
        GSource* source = g_unix_signal_source_new(sig);
        g_source_set_callback(source, quit, s.loop, nullptr);
        signal_sources[i++] = g_source_attach(source, s.context);
        g_source_unref(source);
    }
    g_main_loop_run(s.loop);
    // Removes the signal sources, so a later run() attaches fresh ones and SIGINT or SIGTERM no
    // longer quit this loop.
    for (const guint id : signal_sources)
        if (GSource* source = g_main_context_find_source_by_id(s.context, id)) g_source_destroy(source);
    g_main_context_pop_thread_default(s.context);
}

void Server::stop() noexcept { g_main_loop_quit(impl_->loop); }

}  // namespace brinel::web
