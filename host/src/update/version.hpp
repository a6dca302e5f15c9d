// Release version comparison.
#pragma once

#include <string_view>

namespace brinel::update {

// Compares two versions: each is split at '.', '+' and '-', the first four
// parts are read as integers (a part that is not all digits counts as 0, a
// missing part as 0) and compared from the left. Returns <0, 0 or >0.
// So 1.10.50 > 1.10.5, 1.10.50 == 1.10.50+build, 1.10 == 1.10.0.
int compare_versions(std::string_view a, std::string_view b);

inline bool is_newer(std::string_view candidate, std::string_view current) {
    return compare_versions(candidate, current) > 0;
}

}  // namespace brinel::update
