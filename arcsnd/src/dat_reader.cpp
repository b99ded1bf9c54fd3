// SPDX-License-Identifier: GPL-3.0-or-later
#include "dat_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "pack/music_format.h"

namespace arcsnd {
namespace {

// Line numbers of byte offsets. The games are asked for in file order, so
// the line breaks are counted on from the offset asked for last.
class LineIndex {
public:
    explicit LineIndex(std::string_view text) : text_(text) {}
    int32_t LineOf(ptrdiff_t offset) const {
        if (offset < 0) return 0;
        const size_t target = std::min(static_cast<size_t>(offset), text_.size());
        if (target < counted_to_) {
            counted_to_ = 0;
            line_ = 1;
        }
        line_ += static_cast<int32_t>(
            std::count(text_.begin() + counted_to_, text_.begin() + target, '\n'));
        counted_to_ = target;
        return line_;
    }

private:
    std::string_view text_;
    mutable size_t counted_to_ = 0;
    mutable int32_t line_ = 1;
};

// A number as ROM managers write it: decimal, whole, no sign.
bool ParseSize(std::string_view text, uint32_t& size) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseCrc(std::string_view text, uint32_t& crc) {
    if (text.empty() || text.size() > 8) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), crc, 16);
    return error == std::errc() && end == text.data() + text.size();
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// One line of text for the catalogue: runs of blanks, line breaks and tabs
// become one space, none at either end.
std::string OneLine(const char* text) {
    std::string line;
    line.reserve(std::strlen(text));
    bool space = false;
    for (const char* c = text; *c; ++c) {
        if (static_cast<unsigned char>(*c) <= 0x20 || *c == 0x7F) {
            space = !line.empty();
            continue;
        }
        if (space) line += ' ';
        space = false;
        line += *c;
    }
    return line;
}

// The game's text field a child element of this name fills, or nullptr.
std::string* TextFieldOf(DatGame& game, const char* tag) {
    if (std::strcmp(tag, "description") == 0) return &game.description;
    if (std::strcmp(tag, "year") == 0) return &game.year;
    if (std::strcmp(tag, "manufacturer") == 0) return &game.manufacturer;
    if (std::strcmp(tag, "system") == 0) return &game.system;
    if (std::strcmp(tag, "hardware") == 0) return &game.hardware;
    return nullptr;
}

struct GameReader {
    const std::string& label;
    const LineIndex& lines;
    const DatProblemSink& report;
    std::string header_system;

    void Skip(const pugi::xml_node& node, const std::string& name, const std::string& reason) {
        if (!report) return;
        std::string text = label + ":" + std::to_string(lines.LineOf(node.offset_debug())) + ": ";
        text += name.empty() ? std::string("a game") : "game \"" + name + "\"";
        report(text + " skipped: " + reason);
    }

    bool ReadRom(const pugi::xml_node& node, DatRom& rom, std::string& problem) {
        rom.name = node.attribute("name").value();
        if (rom.name.empty() || HasControlCharacter(rom.name)) {
            problem = "a rom without a usable name";
            return false;
        }
        if (!ParseSize(node.attribute("size").value(), rom.size)) {
            problem = "rom \"" + rom.name + "\" has no size or a bad size \"" +
                      node.attribute("size").value() + "\"";
            return false;
        }
        const pugi::xml_attribute crc = node.attribute("crc");
        rom.crc_known = crc && *crc.value();
        if (rom.crc_known && !ParseCrc(crc.value(), rom.crc)) {
            problem = "rom \"" + rom.name + "\" has a bad CRC \"" + crc.value() + "\"";
            return false;
        }
        if (rom.crc_known && rom.crc == 0) rom.crc_known = false;  // 0 means "by name" here
        return true;
    }

    std::optional<DatGame> Read(const pugi::xml_node& node) {
        DatGame game;
        game.name = node.attribute("name").value();
        game.line = lines.LineOf(node.offset_debug());
        if (game.name.empty()) {
            Skip(node, "", "no name");
            return std::nullopt;
        }
        if (!IsPlainSetName(game.name)) {
            Skip(node, OneLine(game.name.c_str()), "the name is not a plain file name");
            return std::nullopt;
        }
        game.cloneof = node.attribute("cloneof").value();
        if (!game.cloneof.empty() && !IsPlainSetName(game.cloneof)) {
            Skip(node, game.name, "cloneof is not a plain file name");
            return std::nullopt;
        }
        // A DAT of 65,536 games is read at start: the roms are counted first,
        // so that their list is allocated once, then read in one pass.
        bool has_music = false;
        const auto roms = node.children("rom");
        game.roms.reserve(static_cast<size_t>(std::distance(roms.begin(), roms.end())));
        for (const pugi::xml_node& child : node.children()) {
            const char* tag = child.name();
            if (std::strcmp(tag, "rom") == 0) {
                DatRom rom;
                std::string problem;
                if (!ReadRom(child, rom, problem)) {
                    Skip(child, game.name, problem);
                    return std::nullopt;
                }
                has_music = has_music || MusicFormatFromFileName(rom.name).has_value();
                game.roms.push_back(std::move(rom));
            } else if (std::string* text = TextFieldOf(game, tag); text && text->empty()) {
                *text = OneLine(child.child_value());
            }
        }
        if (game.system.empty()) game.system = header_system;
        if (!has_music) {
            Skip(node, game.name, "no music file among its roms");
            return std::nullopt;
        }
        if (game.roms.size() > 65535) {
            Skip(node, game.name, "more than 65535 files");
            return std::nullopt;
        }
        return std::optional<DatGame>(std::move(game));
    }
};

}  // namespace

bool IsPlainSetName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    if (name.find_first_of("/\\") != std::string_view::npos) return false;
    if (name.find("..") != std::string_view::npos) return false;
    return !HasControlCharacter(name);
}

std::vector<DatGame> ParseDat(std::string_view xml, const std::string& label,
                              const DatProblemSink& report) {
    std::vector<DatGame> games;
    const LineIndex lines(xml);
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        if (report) {
            report(label + ":" + std::to_string(lines.LineOf(parsed.offset)) +
                   ": skipped: broken XML (" + parsed.description() + ")");
        }
        return games;
    }
    const pugi::xml_node root = document.child("datafile");
    if (!root) {
        if (report) report(label + ":1: skipped: not a Logiqx DAT (no <datafile>)");
        return games;
    }
    GameReader reader{label, lines, report, OneLine(root.child("header").child_value("system"))};
    games.reserve(static_cast<size_t>(std::distance(root.begin(), root.end())));
    for (const pugi::xml_node& node : root.children()) {
        if (std::strcmp(node.name(), "game") != 0 && std::strcmp(node.name(), "machine") != 0) {
            continue;
        }
        if (auto game = reader.Read(node)) games.push_back(std::move(*game));
    }
    return games;
}

}  // namespace arcsnd
