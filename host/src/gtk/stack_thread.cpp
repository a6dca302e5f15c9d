/*
 * Runs one task to completion on a new pthread with a chosen stack size, blocking the caller until
 * the thread ends and carrying any exception the task throws back to the caller.
 */
#include "gtk/stack_thread.hpp"

#include <pthread.h>

#include <exception>
#include <string>

namespace brinel::gtk {
namespace {

// Lives on the caller's stack; the thread reaches it through a raw pointer, which stays valid
// because run_on_sized_thread joins before returning.
struct ThreadStart {
    std::string name;
    std::function<void()> task;
    std::exception_ptr failure;
};

void* thread_main(void* arg) {
    auto* start = static_cast<ThreadStart*>(arg);
    // Linux thread names hold at most 15 characters plus the terminator, so longer names are cut
    // rather than rejected.
    pthread_setname_np(pthread_self(), start->name.substr(0, 15).c_str());
    try {
        start->task();
    } catch (...) {
        // Captured here because an exception escaping a thread's start function would end the
        // process instead of reaching the caller.
        start->failure = std::current_exception();
    }
    return nullptr;
}

}  // namespace

bool run_on_sized_thread(const char* name, std::size_t stack_size, std::function<void()> task) {
    ThreadStart start{name, std::move(task), nullptr};
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_t thread;
    const bool created = pthread_attr_setstacksize(&attr, stack_size) == 0 &&
                         pthread_create(&thread, &attr, thread_main, &start) == 0;
    pthread_attr_destroy(&attr);
    if (!created) return false;
    pthread_join(thread, nullptr);
    if (start.failure) std::rethrow_exception(start.failure);
    return true;
}

}  // namespace brinel::gtk
