// Runs a task on a joined thread with a stack of a given size.
#pragma once

#include <cstddef>
#include <functional>

namespace brinel::gtk {

inline constexpr std::size_t kContextStackSize = 8u * 1024u * 1024u;

// Starts `task` on a new thread named `name` (at most 15 characters are kept)
// with a `stack_size`-byte stack and waits for it. Returns false, without
// running the task, when the thread cannot be created. An exception thrown
// by the task is rethrown here after the join.
bool run_on_sized_thread(const char* name, std::size_t stack_size, std::function<void()> task);

}  // namespace brinel::gtk
