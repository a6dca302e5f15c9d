// Answers a request path from the compiled asset table. Both hosts (the
// desktop window's custom scheme and brinel-web) serve through this one
// function, so headers and policy are identical in both deliveries.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brinel {

struct AssetResponse {
    int status = 404;
    std::string reason = "Not Found";
    std::string content_type;
    std::vector<std::pair<std::string, std::string>> headers;  // Content-Type included
    std::string body;
};

// Content type for a path by its extension ("application/octet-stream" if unknown).
std::string_view content_type_for(std::string_view path) noexcept;

// The content-security policy sent with every HTML page: the fixed directives
// with one hash source per distinct script digest of the table.
const std::string& content_security_policy();

// Builds the policy text from a list of "'sha256-…'" sources (exposed for tests).
std::string build_policy(const std::vector<std::string_view>& script_sources);

// Strips query and fragment; "/" means "/index.html".
std::string_view request_path(std::string_view target) noexcept;

// Looks the path up (exact match) and answers it; 404 for anything else.
AssetResponse serve_asset(std::string_view target);

}  // namespace brinel
