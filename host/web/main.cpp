// brinel-web: serves the compiled front end over loopback HTTP, with the same
// headers as the desktop window, for the installable web app and for tests.
//
//   brinel-web [--port N] [--idle-timeout SECONDS] [--max-connections N]
//
// It listens on 127.0.0.1 only. The first line on standard output is the base
// URL.

#include <cstdlib>
#include <iostream>
#include <string>

#include "http_server.hpp"

namespace {

// Accepts only a non-empty run of decimal digits, so signs, spaces and prefixes that strtoul would
// otherwise take are refused up front; "-1" fails here.
bool parse_number(const std::string& text, unsigned long max, unsigned long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    // A digit string too long for unsigned long comes back as ULONG_MAX, which exceeds either cap
    // and is refused; "70000" against 65535 fails the same way.
    if (!end || *end || value > max) return false;
    out = value;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    brinel::web::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, with no value after it, falls through to the unknown-argument
        // branch and exits with 2.
        if ((arg == "--port" || arg == "--idle-timeout" || arg == "--max-connections") && i + 1 < argc) {
            const std::string value = argv[++i];
            unsigned long n = 0;
            // Capping the port at 65535 keeps the later cast to uint16_t from wrapping.
            const unsigned long max = arg == "--port" ? 65535 : 1000000;
            // Zero is refused for --max-connections because zero in ServerOptions means deriving
            // the cap from the descriptor limit; an idle timeout of 0 stays allowed.
            if (!parse_number(value, max, n) || (arg == "--max-connections" && n == 0)) {
                std::cerr << "brinel-web: invalid value for " << arg << ": " << value << "\n";
                return 2;
            }
            if (arg == "--port") options.port = static_cast<std::uint16_t>(n);
            else if (arg == "--idle-timeout") options.idle_timeout_seconds = static_cast<unsigned>(n);
            else options.max_connections = n;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << "usage: brinel-web [--port N] [--idle-timeout SECONDS] [--max-connections N]\n"
                         "  --port N               port on 127.0.0.1 (0, the default, picks a free one)\n"
                         "  --idle-timeout S       close a connection after S seconds without traffic\n"
                         "                         (default 30; 0 never)\n"
                         "  --max-connections N    open connections at most; beyond, the oldest is closed\n"
                         "                         (default: from the descriptor limit)\n";
            return 0;
        } else {
            std::cerr << "brinel-web: unknown argument: " << arg << " (see --help)\n";
            return 2;
        }
    }
    try {
        brinel::web::Server server(options);
        // std::endl flushes, so a reading process gets the base URL before run() blocks.
        std::cout << server.base_url() << std::endl;
        server.run();
    } catch (const std::exception& e) {
        std::cerr << "brinel-web: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
