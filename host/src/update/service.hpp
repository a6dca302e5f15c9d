// The update operations the page reaches through the bridge.
#pragma once

#include <functional>

#include "bridge.hpp"

namespace brinel::update {

// What the update operations need from the platform layer.
struct Environment {
    // Runs a task on the UI thread (replies and events must be sent from there).
    std::function<void(std::function<void()>)> post_to_main;
};

// Installs "update.check" and "update.downloadAndInstall" on the bridge.
// Until the update service is configured, calls to them answer with an error.
void register_operations(Bridge& bridge, Environment env);

}  // namespace brinel::update
