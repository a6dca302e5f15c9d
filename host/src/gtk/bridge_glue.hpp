// Connects the page to the Bridge dispatcher.
//
// Page side (injected at document start into the top frame of the app origin
// only): a frozen global `window.__BRINEL_BRIDGE__` with
//     invoke(op, args, onEvent) -> Promise
// `op` is an operation name, `args` a JSON-serialisable object (default {}),
// `onEvent` an optional function called with each event object the host
// streams for this call. The promise resolves with the operation's JSON
// result or rejects with an Error carrying the host's message.
//
// The script posts the JSON text {key, id, op, args} to the script message
// handler "brinel" and the host answers through the message's reply. The
// run's key only lives inside that script's closure, which exists in the top
// frame alone; sub-frames can reach the message handler but not the key, so
// the key check is what refuses them. The origin is taken from the web view's
// current address.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "bridge.hpp"

namespace brinel::gtk {

inline constexpr const char* kBridgeGlobal = "__BRINEL_BRIDGE__";
inline constexpr const char* kBridgeHandlerName = "brinel";

// Installs the script and the handler on `manager`, for pages shown in
// `view` (which must use `manager`). `origin` is the app origin, e.g.
// "brinel://localhost". Lives as long as the view.
void install_bridge(WebKitWebView* view, WebKitUserContentManager* manager, const Bridge& bridge,
                    const std::string& origin);

// "scheme://host[:port]" of an address, or "" when it has no host.
std::string origin_of(const char* uri);

}  // namespace brinel::gtk
