// Page-to-host bridge dispatch, independent of the web view.
//
// A call from the page is a JSON object {"key", "id", "op", "args"}. The
// dispatcher answers only the allow-listed operations, and only for calls
// that carry this run's key and come from the main frame of the app origin;
// everything else is refused with an error reply. The platform layer decides
// what the origin and frame of a message are and turns replies and events
// into page-side promises and callbacks.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace brinel {

namespace bridge_op {
inline constexpr std::string_view kUpdateCheck = "update.check";
inline constexpr std::string_view kUpdateDownloadAndInstall = "update.downloadAndInstall";
inline constexpr std::string_view kRestart = "app.restart";
inline constexpr std::array<std::string_view, 3> kAll = {kUpdateCheck, kUpdateDownloadAndInstall,
                                                         kRestart};
}  // namespace bridge_op

class Bridge {
public:
    // Completes a call: ok with a JSON result, or not ok with an error message.
    using Reply = std::function<void(bool ok, const nlohmann::json& value)>;
    // Streams an event (e.g. download progress) to the calling page.
    using Emit = std::function<void(const nlohmann::json& event)>;
    using Handler = std::function<void(const nlohmann::json& args, Reply reply, Emit emit)>;

    struct Caller {
        std::string_view origin;  // scheme://host of the sending document
        bool main_frame = false;
    };

    Bridge(std::string key, std::string app_origin);

    static bool is_allowed(std::string_view op) noexcept;

    // Installs the implementation of an allow-listed operation; returns false
    // (and installs nothing) for any other name.
    bool set_handler(std::string_view op, Handler handler);

    // Checks and dispatches one message. Exactly one reply is made for every
    // message, either here (refusals) or by the handler.
    void dispatch(const Caller& caller, std::string_view message, const Reply& reply,
                  const Emit& emit) const;

    const std::string& key() const noexcept { return key_; }

private:
    std::string key_;
    std::string origin_;
    std::map<std::string, Handler, std::less<>> handlers_;
};

// A fresh random key for one run (hex, 256 bits from the OS source).
std::string make_bridge_key();

}  // namespace brinel
