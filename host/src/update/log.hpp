// Errors and the diagnostic log of the update service.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace brinel::update {

// Every failure of a check, download, verification or installation. The
// message is meant for the user (the page shows it in its error panel).
class UpdateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes one line to stderr, prefixed "[brinel update] ". Callers pass no
// secrets; URLs go through redact_url first.
void log_line(std::string_view message);

// The URL without user information, query and fragment, for logs and messages.
std::string redact_url(std::string_view url);

}  // namespace brinel::update
