// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A DAT as ROM managers and our DAT tool write it, read in one pass over the
// file's text without building a document tree: a DAT of 65,536 packs is
// read at every engine start. Anything outside that plain form (other
// encodings, CDATA, character references, processing instructions, blanks
// inside attribute values, broken XML) stops the scan, and the caller reads
// the file with the full XML parser instead, which has the last word on
// what the file says and on every error message.
namespace arcsnd {

struct DatAttribute {
    std::string_view name;
    std::string_view value;  // entities replaced
};

// An element as the DAT reader needs it.
struct DatElement {
    std::string_view tag;
    ptrdiff_t offset = -1;  // of the tag name in the file
    std::vector<DatAttribute> attributes;
    // The first run of character data directly inside that is not all blanks,
    // entities replaced and line ends made "\n"; empty when there is none.
    std::string_view text;
    std::span<const DatElement> children;  // element children, in order

    // The first attribute of this name; empty when there is none.
    std::string_view Attribute(std::string_view name) const {
        for (const DatAttribute& attribute : attributes) {
            if (attribute.name == name) return attribute.value;
        }
        return {};
    }
};

class DatScanner {
public:
    using GameHandler = std::function<void(const DatElement& game)>;

    // The whole file, or the part of it from `from` (the start of a root
    // child) on, or up to `stop`, so that two threads can read the halves.
    explicit DatScanner(std::string_view xml, size_t from = 0, size_t stop = std::string_view::npos)
        : begin_(xml.data()),
          p_(xml.data() + from),
          end_(xml.data() + xml.size()),
          from_(from),
          stop_(stop) {}

    // Calls `on_game` for each <game> and <machine> directly inside
    // <datafile>, in file order, each with its element children, and gives
    // the text of the first <header>'s first <system>. False when the file
    // is not in the plain form, or the part's end is not between two root
    // children: what was handed out must then be dropped.
    bool Scan(const GameHandler& on_game, std::string_view& header_system);
    // Whether the part has a <header> (whose <system> Scan gave, maybe empty).
    bool HeaderSeen() const { return header_seen_; }

    // The start of a <game> or <machine> at or after `near`, a place where a
    // second part may start; npos when there is none.
    static size_t GameStartNear(std::string_view xml, size_t near);

private:
    bool ReadProlog();
    bool ReadRootStart(bool& self_closing);
    bool ReadRootChildren(const GameHandler& on_game, std::string_view& header_system);
    bool ReadContent(std::string_view tag, int depth, std::string_view* first_text,
                     std::vector<DatElement>* children, size_t* child_count);
    bool ReadAttributes(std::vector<DatAttribute>* attributes, bool& self_closing);
    bool ReadName(std::string_view& name);
    bool ReadText(const char* text_end, std::string_view& text);
    bool SkipComment();
    bool SkipTrailer();
    void SkipBlanks();
    bool Decoded(std::string_view raw, bool line_ends, std::string_view& value);
    bool StartsWith(std::string_view text) const {
        return static_cast<size_t>(end_ - p_) >= text.size() &&
               std::string_view(p_, text.size()) == text;
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    size_t from_;
    size_t stop_;
    bool header_seen_ = false;
    DatElement game_;
    std::vector<DatElement> game_children_;  // reused from game to game
    std::deque<std::string> decoded_;        // texts with entities, for the current game
    std::string header_system_;
};

}  // namespace arcsnd
