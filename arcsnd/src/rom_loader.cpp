// SPDX-License-Identifier: GPL-3.0-or-later
#include "rom_loader.h"

#include <zlib.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "zip_archive.h"

namespace arcsnd {

namespace {

std::unique_ptr<ZipArchive> OpenZip(const ZipFinder& find, const std::string& set_name) {
    std::optional<std::string> path = find(set_name + ".zip");
    return path ? ZipArchive::Open(*path) : nullptr;
}

}  // namespace

LoadedImages LoadGameImages(const Catalogue& catalogue, int32_t game, const ZipFinder& find,
                            const std::function<bool(const RomImage&)>& wanted) {
    LoadedImages result;
    const GameSpec& spec = catalogue.Game(game);
    std::unique_ptr<ZipArchive> zips[2];
    zips[0] = OpenZip(find, spec.set_name);
    if (spec.parent_index >= 0) zips[1] = OpenZip(find, spec.parent);

    for (int32_t j = 0; j < spec.image_count; ++j) {
        const RomImage& image = catalogue.Image(game, j);
        if (wanted && !wanted(image)) {
            result.images.emplace_back();
            continue;
        }
        const uint32_t expected = catalogue.ExpectedCrc(game, j);
        bool found = false;
        for (const auto& zip : zips) {
            if (!zip) continue;
            const ZipArchive::Entry* entry =
                expected != 0 ? zip->FindByCrc(expected) : zip->FindByName(image.name);
            if (!entry) continue;
            std::optional<std::vector<uint8_t>> data = zip->Read(*entry);
            if (!data) {
                result.error = image.name + ": cannot be read";
                return result;
            }
            if (data->size() != image.size) {
                result.error = image.name + ": wrong size";
                return result;
            }
            const uint32_t crc =
                static_cast<uint32_t>(crc32_z(crc32_z(0, nullptr, 0), data->data(), data->size()));
            if (expected != 0 && crc != expected) {
                result.error = image.name + ": wrong CRC";
                return result;
            }
            result.images.push_back(std::move(*data));
            found = true;
            break;
        }
        if (!found) {
            // A file of the right name but other contents was replaced or
            // damaged; calling it missing would send the user looking for it.
            const bool named = expected != 0 &&
                               std::any_of(std::begin(zips), std::end(zips), [&](const auto& zip) {
                                   return zip && zip->FindByName(image.name);
                               });
            result.error = image.name + (named ? ": wrong CRC" : ": not found");
            return result;
        }
    }
    return result;
}

}  // namespace arcsnd
