// brinel-web: serves the compiled front end over loopback HTTP, with the same
// headers as the desktop window, for the installable web app and for tests.
//
//   brinel-web [--port N] [--host ADDRESS]
//
// The first line on standard output is the base URL.

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "http_server.hpp"

namespace {
brinel::web::Server* g_server = nullptr;
void on_signal(int) {
    if (g_server) g_server->stop();
}
}  // namespace

int main(int argc, char** argv) {
    brinel::web::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--port" || arg == "--host") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--host") {
                options.bind_address = value;
                continue;
            }
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            if (!end || *end || port < 0 || port > 65535) {
                std::cerr << "brinel-web: invalid port: " << value << "\n";
                return 2;
            }
            options.port = static_cast<std::uint16_t>(port);
        } else if (arg == "--help" || arg == "-h") {
            std::cout << "usage: brinel-web [--port N] [--host ADDRESS]\n"
                         "  --port N        port to listen on (0, the default, picks a free one)\n"
                         "  --host ADDRESS  IPv4 address to bind (default 127.0.0.1)\n";
            return 0;
        } else {
            std::cerr << "brinel-web: unknown argument: " << arg << " (see --help)\n";
            return 2;
        }
    }
    try {
        brinel::web::Server server(options);
        server.listen();
        g_server = &server;
        std::signal(SIGINT, on_signal);
        std::signal(SIGTERM, on_signal);
        std::cout << server.base_url() << std::endl;
        server.serve_forever();
    } catch (const std::exception& e) {
        std::cerr << "brinel-web: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
