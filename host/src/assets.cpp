/*
 * Reads the packer-generated table. find hashes the path twice to reach one slot and confirms the
 * hit by exact comparison. inflate decompresses an entry into a buffer of its recorded raw size.
 */
#include "assets.hpp"

#include <brotli/decode.h>

#include "assets_table.hpp"
#include "phash.hpp"

namespace brinel::assets {

const Asset* find(std::string_view path) noexcept {
    using namespace table;
    if (kAssetCount == 0) return nullptr;
    // The first hash picks a bucket, and that bucket's displacement seeds the second hash, which
    // picks the slot. An unknown path also lands in some slot, so only the path comparison below
    // decides a hit.
    const std::uint32_t bucket = phash(kSeed, path) % kBucketCount;
    const std::uint32_t slot = phash(kDisplacement[bucket], path) % kAssetCount;
    const Asset& a = kAssets[kSlots[slot]];
    return a.path == path ? &a : nullptr;
}

const Asset* begin() noexcept { return table::kAssets; }
std::size_t count() noexcept { return table::kAssetCount; }

std::vector<std::string_view> script_hash_sources() {
    return {table::kScriptHashes, table::kScriptHashes + table::kScriptHashCount};
}

std::optional<std::string> inflate(const Asset& asset) {
    std::string out(asset.raw_size, '\0');
    std::size_t out_size = out.size();
    if (asset.raw_size == 0) return out;
    const auto rc = BrotliDecoderDecompress(asset.size, asset.data, &out_size,
                                            reinterpret_cast<std::uint8_t*>(out.data()));
    // A decoded length other than raw_size is also treated as damage.
    if (rc != BROTLI_DECODER_RESULT_SUCCESS || out_size != asset.raw_size) return std::nullopt;
    return out;
}

}  // namespace brinel::assets
