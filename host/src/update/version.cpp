/*
 * Compares versions by turning each string into four unsigned integers and comparing them from the
 * left. parts splits and trims the string, and part_value reads a single part.
 */
#include "update/version.hpp"

#include <array>
#include <cstdint>
#include <limits>

namespace brinel::update {
namespace {

// An empty part, or any part containing a non-digit, reads as 0 ("rc1" → 0). The check ensures
// value * 10 + digit fits in 64 bits; otherwise the result is pinned to the maximum.
std::uint64_t part_value(std::string_view part) {
    if (part.empty()) return 0;
    std::uint64_t value = 0;
    for (const char c : part) {
        if (c < '0' || c > '9') return 0;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return std::numeric_limits<std::uint64_t>::max();  // saturate absurd parts
        value = value * 10 + digit;
    }
    return value;
}

// Spaces and tabs are trimmed from both ends. Each of '.', '+' and '-' ends a part, and anything
// after the fourth part is ignored. "1.10.50+build" → {1,10,50,0}, because "build" reads as 0.
// "2.0-rc1" → {2,0,0,0}.
std::array<std::uint64_t, 4> parts(std::string_view version) {
    while (!version.empty() && (version.front() == ' ' || version.front() == '\t')) version.remove_prefix(1);
    while (!version.empty() && (version.back() == ' ' || version.back() == '\t')) version.remove_suffix(1);
    std::array<std::uint64_t, 4> out{};
    for (std::size_t i = 0; i < out.size() && !version.empty(); ++i) {
        const auto end = version.find_first_of(".+-");
        out[i] = part_value(version.substr(0, end));
        if (end == std::string_view::npos) break;
        version.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace

// Unset parts stay 0 from the array's value initialisation, which is why "1.10" equals "1.10.0".
int compare_versions(std::string_view a, std::string_view b) {
    const auto pa = parts(a);
    const auto pb = parts(b);
    for (std::size_t i = 0; i < pa.size(); ++i)
        if (pa[i] != pb[i]) return pa[i] < pb[i] ? -1 : 1;
    return 0;
}

}  // namespace brinel::update
