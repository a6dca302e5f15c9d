// WebKit's helper processes as seen from the program: whether any still
// runs, and whether the machine can run the page's process in WebKit's
// bubblewrap sandbox.
#pragma once

#include <string>

namespace brinel::gtk {

// True while a WebKit helper of this program (the page's and the network
// process, and the bubblewrap processes around them) has not ended. Read
// from /proc: descendants of this process.
bool helper_processes_running();

// Whether WebKit's web process sandbox can be used here. WebKit starts the
// page's process through bubblewrap with its own namespaces (pid, uts, ipc,
// network; a user namespace when not privileged) and a fresh /proc and /dev,
// and talks to the session bus through xdg-dbus-proxy; when bubblewrap cannot
// do that (a container without namespaces, a kernel that forbids them to
// users), WebKit aborts. So both programs must exist and a bubblewrap run
// with the same kinds of namespaces and mounts must succeed. On false, `why`
// says what is missing. Takes a few milliseconds; runs once, at start.
bool sandbox_usable(std::string* why);

}  // namespace brinel::gtk
