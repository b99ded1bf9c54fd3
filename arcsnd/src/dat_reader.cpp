// SPDX-License-Identifier: GPL-3.0-or-later
#include "dat_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <iterator>
#include <system_error>
#include <thread>

#include "dat_scanner.h"
#include "pack/music_format.h"

namespace arcsnd {
namespace {

// "\n" in the text, eight bytes at a time: a DAT of 64 MB is counted
// through on every start (twice when read in halves).
size_t LineBreaks(std::string_view text) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    size_t count = 0;
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        const uint64_t x = word ^ (kOnes * '\n');  // a zero byte where there was "\n"
        const uint64_t nonzero = ((x & kLow7) + kLow7) | x;
        count += static_cast<size_t>(std::popcount(~nonzero & ~kLow7));
    }
    return count + static_cast<size_t>(std::count(text.begin() + at, text.end(), '\n'));
}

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
        line_ += static_cast<int32_t>(LineBreaks(text_.substr(counted_to_, target - counted_to_)));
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
std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    bool space = false;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            space = !line.empty();
            continue;
        }
        if (space) line += ' ';
        space = false;
        line += c;
    }
    return line;
}

// The game's text field a child element of this name fills, or nullptr.
std::string* TextFieldOf(DatGame& game, std::string_view tag) {
    if (tag == "description") return &game.description;
    if (tag == "year") return &game.year;
    if (tag == "manufacturer") return &game.manufacturer;
    if (tag == "system") return &game.system;
    if (tag == "hardware") return &game.hardware;
    return nullptr;
}

// A game of the full XML parser's tree in the form the reader takes; its
// texts stay in the parser's document.
void ElementOf(const pugi::xml_node& node, DatElement& element, std::vector<DatElement>* children) {
    element.tag = node.name();
    element.offset = node.offset_debug();
    element.attributes.clear();
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        element.attributes.push_back({attribute.name(), attribute.value()});
    }
    element.text = node.child_value();
    if (!children) return;
    children->clear();
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        children->emplace_back();
        ElementOf(child, children->back(), nullptr);
    }
    element.children = *children;
}

struct GameReader {
    const std::string& label;
    const LineIndex& lines;
    const DatProblemSink& report;
    std::string header_system;

    void Skip(const DatElement& node, const std::string& name, const std::string& reason) {
        if (!report) return;
        std::string text = label + ":" + std::to_string(lines.LineOf(node.offset)) + ": ";
        text += name.empty() ? std::string("a game") : "game \"" + name + "\"";
        report(text + " skipped: " + reason);
    }

    bool ReadRom(const DatElement& node, RomImage& rom, std::string& problem) {
        rom.role = ImageRole::PackFile;
        rom.name = node.Attribute("name");
        if (rom.name.empty() || HasControlCharacter(rom.name)) {
            problem = "a rom without a usable name";
            return false;
        }
        const std::string_view size = node.Attribute("size");
        if (!ParseSize(size, rom.size)) {
            problem =
                "rom \"" + rom.name + "\" has no size or a bad size \"" + std::string(size) + "\"";
            return false;
        }
        const std::string_view crc = node.Attribute("crc");
        rom.crc_known = !crc.empty();
        if (rom.crc_known && !ParseCrc(crc, rom.listed_crc)) {
            problem = "rom \"" + rom.name + "\" has a bad CRC \"" + std::string(crc) + "\"";
            return false;
        }
        if (rom.crc_known && rom.listed_crc == 0) rom.crc_known = false;  // 0 means "by name" here
        return true;
    }

    std::optional<DatGame> Read(const DatElement& node) {
        DatGame game;
        game.name = node.Attribute("name");
        game.line = lines.LineOf(node.offset);
        if (game.name.empty()) {
            Skip(node, "", "no name");
            return std::nullopt;
        }
        if (!IsPlainSetName(game.name)) {
            Skip(node, OneLine(game.name), "the name is not a plain file name");
            return std::nullopt;
        }
        game.cloneof = node.Attribute("cloneof");
        if (!game.cloneof.empty() && !IsPlainSetName(game.cloneof)) {
            Skip(node, game.name, "cloneof is not a plain file name");
            return std::nullopt;
        }
        // A DAT of 65,536 games is read at start: the list of roms is
        // allocated once.
        bool has_music = false;
        game.roms.reserve(static_cast<size_t>(
            std::count_if(node.children.begin(), node.children.end(),
                          [](const DatElement& child) { return child.tag == "rom"; })));
        for (const DatElement& child : node.children) {
            if (child.tag == "rom") {
                RomImage rom;
                std::string problem;
                if (!ReadRom(child, rom, problem)) {
                    Skip(child, game.name, problem);
                    return std::nullopt;
                }
                has_music = has_music || MusicFormatFromFileName(rom.name).has_value();
                game.roms.push_back(std::move(rom));
            } else if (std::string* text = TextFieldOf(game, child.tag); text && text->empty()) {
                *text = OneLine(child.text);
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

// What the scanner read of a file or of a part of it.
struct PlainPart {
    bool plain = false;
    std::vector<DatGame> games;
    std::vector<size_t> without_system;  // games that take the header's system
    std::vector<std::string> problems;   // reported only once the whole file is read
    bool header_seen = false;
    std::string header_system;
};

PlainPart ReadPlainPart(std::string_view xml, size_t from, size_t stop, const std::string& label,
                        bool reporting) {
    PlainPart part;
    const LineIndex lines(xml);
    const DatProblemSink held = [&part](const std::string& line) { part.problems.push_back(line); };
    GameReader reader{label, lines, reporting ? held : DatProblemSink(), ""};
    DatScanner scanner(xml, from, stop);
    std::string_view header_system;
    part.plain = scanner.Scan(
        [&](const DatElement& node) {
            if (auto game = reader.Read(node)) {
                if (game->system.empty()) part.without_system.push_back(part.games.size());
                part.games.push_back(std::move(*game));
            }
        },
        header_system);
    part.header_seen = scanner.HeaderSeen();
    part.header_system = header_system;
    return part;
}

// Big files are read in two halves at once when there is a second core.
constexpr size_t kHalvedFileBytes = size_t{4} << 20;

std::optional<PlainPart> ReadPlainHalves(std::string_view xml, const std::string& label,
                                         bool reporting) {
    if (xml.size() < kHalvedFileBytes || std::thread::hardware_concurrency() < 2) {
        return std::nullopt;
    }
    const size_t middle = DatScanner::GameStartNear(xml, xml.size() / 2);
    if (middle == std::string_view::npos) return std::nullopt;
    PlainPart second;
    std::thread second_reader;
    try {
        second_reader = std::thread([&] {
            try {
                second = ReadPlainPart(xml, middle, std::string_view::npos, label, reporting);
            } catch (...) {
                second.plain = false;  // read again whole on the caller's thread
            }
        });
    } catch (const std::system_error&) {
        return std::nullopt;  // no thread to be had: read whole
    }
    PlainPart first = ReadPlainPart(xml, 0, middle, label, reporting);
    second_reader.join();
    if (!first.plain || !second.plain) return std::nullopt;
    // The first half's games come first; its (first) header is the file's.
    const size_t first_count = first.games.size();
    first.games.reserve(first_count + second.games.size());
    std::move(second.games.begin(), second.games.end(), std::back_inserter(first.games));
    for (size_t i : second.without_system) first.without_system.push_back(first_count + i);
    std::move(second.problems.begin(), second.problems.end(), std::back_inserter(first.problems));
    if (!first.header_seen) first.header_system = std::move(second.header_system);
    return first;
}

// The DAT read by the one-pass scanner; nothing (and nothing reported) when
// it is not in the scanner's plain form.
std::optional<std::vector<DatGame>> ReadPlainDat(std::string_view xml, const std::string& label,
                                                 const DatProblemSink& report) {
    std::optional<PlainPart> whole = ReadPlainHalves(xml, label, static_cast<bool>(report));
    if (!whole) {
        // One thread; also when the halves were not split between two games.
        whole = ReadPlainPart(xml, 0, std::string_view::npos, label, static_cast<bool>(report));
        if (!whole->plain) return std::nullopt;
    }
    // The header may follow games; its system is theirs all the same.
    const std::string system = OneLine(whole->header_system);
    for (size_t i : whole->without_system) whole->games[i].system = system;
    for (const std::string& line : whole->problems) report(line);
    return std::move(whole->games);
}

}  // namespace

bool IsPlainSetName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    if (name.find_first_of("/\\") != std::string_view::npos) return false;
    if (name.find("..") != std::string_view::npos) return false;
    return !HasControlCharacter(name);
}

std::vector<DatGame> ParseDat(std::string_view xml, const std::string& label,
                              const DatProblemSink& report) {
    if (auto games = ReadPlainDat(xml, label, report)) return std::move(*games);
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
    DatElement element;
    std::vector<DatElement> children;
    for (const pugi::xml_node& node : root.children()) {
        if (std::strcmp(node.name(), "game") != 0 && std::strcmp(node.name(), "machine") != 0) {
            continue;
        }
        ElementOf(node, element, &children);
        if (auto game = reader.Read(element)) games.push_back(std::move(*game));
    }
    return games;
}

}  // namespace arcsnd
