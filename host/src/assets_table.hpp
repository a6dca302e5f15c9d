// Symbols emitted by the packer into the generated assets_table.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "assets.hpp"

namespace brinel::table {

extern const Asset kAssets[];
extern const std::size_t kAssetCount;
extern const std::uint32_t kSlots[];          // slot -> index into kAssets
extern const std::uint32_t kSeed;
extern const std::uint32_t kDisplacement[];   // bucket -> seed of the second hash
extern const std::uint32_t kBucketCount;
extern const char* const kScriptHashes[];
extern const std::size_t kScriptHashCount;

}  // namespace brinel::table
