// Seeded FNV-1a, shared by the build-time packer and the run-time lookup so
// that both sides agree on where every path lands in the perfect-hash table.
#pragma once

#include <cstdint>
#include <string_view>

namespace brinel {

constexpr std::uint32_t phash(std::uint32_t seed, std::string_view key) noexcept {
    std::uint32_t h = 2166136261u ^ (seed * 0x9E3779B1u);
    for (unsigned char c : key) {
        h ^= c;
        h *= 16777619u;
    }
    // final avalanche so that nearby seeds give unrelated slots
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return h;
}

}  // namespace brinel
