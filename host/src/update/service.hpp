// The update operations the page reaches through the bridge.
//
// "update.check" {timeout?: ms, default 30000}
//   reply: null when no newer release exists, else
//          {"version": "1.10.51", "body": "<release notes, \"\" when none>",
//           "date": "<pub_date as published>" | null}
// "update.downloadAndInstall" {timeout?: ms, default 120000}
//   events: {"event": "Started", "data": {"contentLength": N | null}}
//           {"event": "Progress", "data": {"chunkLength": n}}   (repeated)
//           {"event": "Finished"}                                (download done)
//   reply:  {"installerStarted": bool, "path": "<package>" | null, "message": "<text>"}
//           once the verified package has been handed on. installerStarted is
//           false where the program does not install itself (Linux: the package
//           is left in the user's download folder, named in path and message),
//           and then the page should not restart.
// Errors are replies with ok = false and a message. A download needs a
// preceding successful check; a second download while one runs is refused.
#pragma once

#include <functional>
#include <memory>

#include "bridge.hpp"
#include "update/updater.hpp"

namespace brinel::update {

// What the update operations need from the platform layer.
struct Environment {
    // Queues a task for the UI thread (replies and events are sent from there).
    // Called from worker threads; it must return without waiting for the task.
    std::function<void(std::function<void()>)> post_to_main;
};

// Installs "update.check" and "update.downloadAndInstall" on the bridge with
// the compiled-in settings. Without a configured public key they answer
// "updates are not configured in this build" and fetch nothing.
void register_operations(Bridge& bridge, Environment env);

// The same with explicit settings and installer (tests, other deliveries).
void register_operations(Bridge& bridge, Environment env, Settings settings,
                         std::shared_ptr<Installer> installer);

}  // namespace brinel::update
