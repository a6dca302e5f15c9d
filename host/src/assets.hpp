// The compiled asset table: every front-end file, brotli-compressed, with a
// perfect-hash index generated at build time (host/tools/packer.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brinel {

struct Asset {
    std::string_view path;         // URL path with a leading "/"
    const unsigned char* data;     // brotli stream
    std::size_t size;              // compressed length
    std::size_t raw_size;          // length after decompression
};

namespace assets {

// Exact lookup; nullptr when the path is not in the table.
const Asset* find(std::string_view path) noexcept;

// All entries, in path order.
const Asset* begin() noexcept;
std::size_t count() noexcept;

// One "'sha256-…'" source per distinct script digest, in path order.
std::vector<std::string_view> script_hash_sources();

// Decompresses an entry; std::nullopt if the stream is damaged.
std::optional<std::string> inflate(const Asset& asset);

}  // namespace assets
}  // namespace brinel
