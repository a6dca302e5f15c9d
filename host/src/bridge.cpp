/*
 * Runs the checks a page message must pass before a handler sees it. The order is fixed: main
 * frame, exact origin, a JSON object, the key, then an allow-listed op that has an installed
 * handler. Each refusal sends one error reply and returns at once. A message that passes every
 * check goes to the handler along with its args, reply and emit. make_bridge_key draws the per-run
 * key these checks compare against.
 */
#include "bridge.hpp"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace brinel {

Bridge::Bridge(std::string key, std::string app_origin)
    : key_(std::move(key)), origin_(std::move(app_origin)) {}

bool Bridge::is_allowed(std::string_view op) noexcept {
    return std::find(bridge_op::kAll.begin(), bridge_op::kAll.end(), op) != bridge_op::kAll.end();
}

bool Bridge::set_handler(std::string_view op, Handler handler) {
    if (!is_allowed(op)) return false;
    handlers_[std::string(op)] = std::move(handler);
    return true;
}

void Bridge::dispatch(const Caller& caller, std::string_view message, const Reply& reply,
                      const Emit& emit) const {
    if (!caller.main_frame) return reply(false, "bridge: calls are accepted from the main frame only");
    if (caller.origin != origin_) return reply(false, "bridge: calls from this origin are refused");

    nlohmann::json msg = nlohmann::json::parse(message, nullptr, false);
    if (msg.is_discarded() || !msg.is_object()) return reply(false, "bridge: malformed message");

    const auto key = msg.find("key");
    // sodium_memcmp compares the key in constant time, and only after the lengths are checked to
    // match. If the configured key is empty, every message is refused.
    const bool key_ok = key != msg.end() && key->is_string() && !key_.empty() &&
                        key->get_ref<const std::string&>().size() == key_.size() &&
                        sodium_memcmp(key->get_ref<const std::string&>().data(), key_.data(),
                                      key_.size()) == 0;
    if (!key_ok) return reply(false, "bridge: invalid key");

    const auto op = msg.find("op");
    if (op == msg.end() || !op->is_string() || !is_allowed(op->get_ref<const std::string&>()))
        return reply(false, "bridge: unknown operation");

    const auto handler = handlers_.find(op->get_ref<const std::string&>());
    if (handler == handlers_.end())
        return reply(false, "bridge: " + op->get<std::string>() + " is not available in this build");

    const auto args = msg.find("args");
    // Missing or non-object args are replaced by one shared empty object, so a handler can always
    // read args as an object.
    static const nlohmann::json empty = nlohmann::json::object();
    try {
        handler->second(args != msg.end() && args->is_object() ? *args : empty, reply, emit);
    } catch (const std::exception& e) {
        reply(false, std::string("bridge: ") + e.what());
    }
}

std::string make_bridge_key() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
    unsigned char raw[32];
    randombytes_buf(raw, sizeof raw);
    char hex[sizeof raw * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
    // Returns 64 lowercase hex characters, two per random byte; the last byte of the buffer holds
    // the terminator.
    return hex;
}

}  // namespace brinel
