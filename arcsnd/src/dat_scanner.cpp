// SPDX-License-Identifier: GPL-3.0-or-later
#include "dat_scanner.h"

#include <algorithm>
#include <cstring>

namespace arcsnd {
namespace {

// Deeper than any DAT nests; the full parser reads anything deeper.
constexpr int kMaxDepth = 32;

// The four XML blank characters only; form feed or vertical tab after a name makes ReadName fail,
// and so the scan.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// ASCII letters, '_' and ':' only, so a name starting with a digit or a non-ASCII byte stops the
// scan and leaves the file to the full parser.
bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// True for empty text as well, so ReadContent never keeps an empty run as an element's text.
bool AllBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), IsBlank); }

// The five entities every XML reader knows; anything else after '&' is left
// to the full parser.
bool AppendEntity(std::string_view& rest, std::string& out) {
    // Matched as a prefix of `rest`: for "&amp;x" five bytes are consumed, '&' is appended and "x"
    // stays. A numeric reference such as "&#38;" matches no row, so false is returned and Decoded
    // fails.
    static const struct {
        std::string_view entity;
        char character;
    } kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& known : kEntities) {
        if (rest.substr(0, known.entity.size()) == known.entity) {
            out += known.character;
            rest.remove_prefix(known.entity.size());
            return true;
        }
    }
    return false;
}

// Folds case by setting bit 0x20 on both bytes, so 'U' (0x55) and 'u' (0x75) compare equal and
// "UTF-8" matches "utf-8".
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x | 0x20) == (y | 0x20);
           });
}

}  // namespace

// A part that starts at a root child (`from_` not 0) skips the NUL check, the prolog and the root
// start tag, and must itself reach </datafile> and a clean trailer.
bool DatScanner::Scan(const GameHandler& on_game, std::string_view& header_system) {
    header_system = {};
    if (from_ != 0) return ReadRootChildren(on_game, header_system) && SkipTrailer();
    // A NUL byte means another encoding (or no text at all).
    if (std::memchr(begin_, 0, static_cast<size_t>(end_ - begin_)) != nullptr) return false;
    bool self_closing = false;
    if (!ReadProlog() || !ReadRootStart(self_closing)) return false;
    // An empty <datafile/> is accepted only when no stop was set, because a first part has to end
    // between two root children.
    if (self_closing) return stop_ == std::string_view::npos && SkipTrailer();
    if (!ReadRootChildren(on_game, header_system)) return false;
    // A first part with a stop ends at a child start; the trailer belongs to the part after it, so
    // it is checked only when no stop was set.
    return stop_ != std::string_view::npos || SkipTrailer();
}

// Looks only at the bytes, not at nesting or comments. If the match lies inside another element or
// a comment, the first part reads past its stop and ReadRootChildren returns false.
size_t DatScanner::GameStartNear(std::string_view xml, size_t near) {
    for (size_t at = xml.find('<', near); at != std::string_view::npos;
         at = xml.find('<', at + 1)) {
        for (std::string_view tag : {std::string_view("game"), std::string_view("machine")}) {
            // Requires a byte after the tag name, so "<gamelist" and "<game" at the very end of
            // the text are skipped. "<game>", "<game/" and "<game name=" all match.
            const size_t after = at + 1 + tag.size();
            if (xml.substr(at + 1, tag.size()) == tag && after < xml.size() &&
                (IsBlank(xml[after]) || xml[after] == '>' || xml[after] == '/')) {
                return at;
            }
        }
    }
    return std::string_view::npos;
}

// The declaration (UTF-8 only), comments and a DOCTYPE without an internal
// subset, up to the start of <datafile>.
bool DatScanner::ReadProlog() {
    // Only the encoding is checked; without one the declaration is accepted, since XML then means
    // UTF-8.
    if (StartsWith("<?xml")) {
        const char* close = std::search(p_, end_, "?>", "?>" + 2);
        if (close == end_) return false;
        const std::string_view declaration(p_, static_cast<size_t>(close - p_));
        const size_t encoding = declaration.find("encoding");
        if (encoding != std::string_view::npos) {
            const size_t open = declaration.find_first_of("\"'", encoding);
            if (open == std::string_view::npos) return false;
            // The value ends at the next quote of the same kind it opened with, so "utf-8" in
            // single or double quotes is read the same way.
            const size_t end = declaration.find(declaration[open], open + 1);
            if (end == std::string_view::npos) return false;
            if (!EqualsIgnoringCase(declaration.substr(open + 1, end - open - 1), "utf-8")) {
                return false;
            }
        }
        p_ = close + 2;
    } else if (p_ == end_ || *p_ != '<') {
        return false;  // a byte order mark, blanks before the declaration...
    }
    // Blanks, comments and DOCTYPEs may come in any order and number; the first other thing must
    // be "<datafile". The prefix also matches "<datafilex", which ReadRootStart then rejects by
    // full name.
    for (;;) {
        SkipBlanks();
        if (StartsWith("<!--")) {
            if (!SkipComment()) return false;
        } else if (StartsWith("<!DOCTYPE")) {
            // Tracks quotes so that a '>' inside a quoted identifier does not end the DOCTYPE; a
            // '[' or '<' outside quotes means an internal subset, which is refused.
            char quote = 0;
            for (p_ += 9; p_ < end_; ++p_) {
                if (quote) {
                    if (*p_ == quote) quote = 0;
                } else if (*p_ == '"' || *p_ == '\'') {
                    quote = *p_;
                } else if (*p_ == '<' || *p_ == '[') {
                    return false;
                } else if (*p_ == '>') {
                    break;
                }
            }
            if (p_ == end_) return false;
            ++p_;
        } else {
            return StartsWith("<datafile");
        }
    }
}

bool DatScanner::ReadRootStart(bool& self_closing) {
    ++p_;  // '<'
    std::string_view tag;
    // The root's attributes are read only to find the end of its start tag; nullptr drops them.
    return ReadName(tag) && tag == "datafile" && ReadAttributes(nullptr, self_closing);
}

bool DatScanner::ReadRootChildren(const GameHandler& on_game, std::string_view& header_system) {
    // Without a stop this is `end_`, so `stop != end_` below means a stop was set.
    const char* stop = stop_ == std::string_view::npos ? end_ : begin_ + stop_;
    std::string_view tag;
    bool self_closing = false;
    for (;;) {
        const char* open = static_cast<const char*>(std::memchr(p_, '<', end_ - p_));
        if (!open) return false;
        std::string_view text;
        // Text between root children is decoded and dropped, so a bad entity in it still stops the
        // scan.
        if (!ReadText(open, text)) return false;
        p_ = open;
        // When `open` equals the stop, the part ends cleanly before that child. A stop inside a
        // tag, text or comment is passed over, and the part fails.
        if (stop != end_ && open >= stop) return open == stop;  // a part ends between children
        if (StartsWith("</")) {
            p_ += 2;
            if (!ReadName(tag) || tag != "datafile") return false;
            SkipBlanks();
            if (p_ == end_ || *p_ != '>') return false;
            ++p_;
            // Reaching </datafile> in a part that has a stop means the stop lay past the root's
            // end, so the part fails.
            return stop == end_;
        }
        if (StartsWith("<!--")) {
            if (!SkipComment()) return false;
            continue;
        }
        ++p_;
        const ptrdiff_t offset = p_ - begin_;
        if (!ReadName(tag)) return false;
        const bool game = tag == "game" || tag == "machine";
        const bool header = tag == "header" && !header_seen_;
        // Dropping the previous child's decoded strings ends the life of every view in the
        // DatElement last given to `on_game`. Those views are valid only during the call.
        decoded_.clear();
        game_.tag = tag;
        game_.offset = offset;
        game_.attributes.clear();
        game_.text = {};
        if (!ReadAttributes(game ? &game_.attributes : nullptr, self_closing)) return false;
        size_t child_count = 0;
        if (!self_closing) {
            std::string_view ignored;
            // Only a game's direct children are collected; their own children are parsed but not
            // kept.
            if (game) {
                if (!ReadContent(tag, 1, &ignored, &game_children_, &child_count)) return false;
            } else if (header) {
                // Only the header's <system> is read.
                std::vector<DatElement> header_children;
                size_t header_count = 0;
                if (!ReadContent(tag, 1, &ignored, &header_children, &header_count)) return false;
                for (size_t i = 0; i < header_count; ++i) {
                    if (header_children[i].tag == "system") {
                        // The header's text may be a view into `decoded_`, which the next root
                        // child clears, so it is copied first.
                        header_system_ = header_children[i].text;  // outlives decoded_
                        header_system = header_system_;
                        break;
                    }
                }
            } else if (!ReadContent(tag, 1, &ignored, nullptr, nullptr)) {
                return false;
            }
        }
        // Set only after the first <header> has been read, so any later <header> is skipped like
        // other non-game children.
        header_seen_ = header_seen_ || tag == "header";
        if (game) {
            // The span is made after ReadContent, since `emplace_back` there may have moved
            // `game_children_`. Entries past `child_count` hold earlier games' data and are cut
            // off.
            game_.children = std::span<const DatElement>(game_children_.data(), child_count);
            on_game(game_);
        }
    }
}

// From just after a start tag to just after its end tag.
bool DatScanner::ReadContent(std::string_view tag, int depth, std::string_view* first_text,
                             std::vector<DatElement>* children, size_t* child_count) {
    // Root children are depth 1, so elements nested more than 32 levels below <datafile> stop the
    // scan.
    if (depth > kMaxDepth) return false;
    bool have_text = false;
    for (;;) {
        const char* open = static_cast<const char*>(std::memchr(p_, '<', end_ - p_));
        if (!open) return false;
        // Keeps the first run that is not all blanks, untrimmed: for "<d> A <b/> B</d>" the text
        // is " A ". Later runs are still decoded, so bad entities in them fail.
        if (!have_text && open > p_ && !AllBlank(std::string_view(p_, open - p_))) {
            if (!ReadText(open, *first_text)) return false;
            have_text = true;
        } else {
            std::string_view ignored;
            if (!ReadText(open, ignored)) return false;
        }
        p_ = open;
        if (StartsWith("</")) {
            p_ += 2;
            std::string_view end_tag;
            // The end tag must name the element just opened; misnested tags stop the scan.
            if (!ReadName(end_tag) || end_tag != tag) return false;
            SkipBlanks();
            if (p_ == end_ || *p_ != '>') return false;
            ++p_;
            return true;
        }
        if (StartsWith("<!--")) {
            if (!SkipComment()) return false;
            continue;
        }
        ++p_;
        const ptrdiff_t offset = p_ - begin_;
        std::string_view child_tag;
        if (!ReadName(child_tag)) return false;
        DatElement* child = nullptr;
        if (children) {
            // Slots are reused across games and grow only when the reused ones run out.
            // `attributes` is cleared so the slot's old entries do not mix with new ones.
            if (*child_count == children->size()) children->emplace_back();
            child = &(*children)[(*child_count)++];
            child->tag = child_tag;
            child->offset = offset;
            child->attributes.clear();
            child->text = {};
        }
        bool self_closing = false;
        if (!ReadAttributes(child ? &child->attributes : nullptr, self_closing)) return false;
        if (self_closing) continue;
        std::string_view ignored;
        // Grandchildren are passed no vector, so `children` cannot grow and move while `child`
        // points into it.
        if (!ReadContent(child_tag, depth + 1, child ? &child->text : &ignored, nullptr, nullptr)) {
            return false;
        }
    }
}

// Blank-separated name="value" pairs up to '>' or "/>". Values with blanks
// other than spaces, or with '<', are the full parser's.
bool DatScanner::ReadAttributes(std::vector<DatAttribute>* attributes, bool& self_closing) {
    for (;;) {
        const char* before_blanks = p_;
        SkipBlanks();
        if (p_ == end_) return false;
        if (*p_ == '>') {
            ++p_;
            self_closing = false;
            return true;
        }
        if (*p_ == '/') {
            if (end_ - p_ < 2 || p_[1] != '>') return false;
            p_ += 2;
            self_closing = true;
            return true;
        }
        // An attribute must follow at least one blank, so `a="1"b="2"` fails.
        if (p_ == before_blanks) return false;
        std::string_view name;
        if (!ReadName(name)) return false;
        SkipBlanks();
        if (p_ == end_ || *p_ != '=') return false;
        ++p_;
        SkipBlanks();
        if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) return false;
        const char quote = *p_++;
        const char* close = static_cast<const char*>(std::memchr(p_, quote, end_ - p_));
        if (!close) return false;
        const std::string_view raw(p_, static_cast<size_t>(close - p_));
        p_ = close + 1;
        for (char c : raw) {
            // Every byte below 0x20 fails, tab and line ends included. XML turns those into spaces
            // in values, and that is left to the full parser.
            if (c == '<' || static_cast<unsigned char>(c) < 0x20) return false;
        }
        std::string_view value;
        if (!Decoded(raw, false, value)) return false;
        if (attributes) attributes->push_back({name, value});
    }
}

bool DatScanner::ReadName(std::string_view& name) {
    const char* start = p_;
    if (p_ == end_ || !IsNameStart(*p_)) return false;
    while (p_ < end_ && IsNameChar(*p_)) ++p_;
    // A name must end at a blank, '>', '/', '=' or the end of text; "<game?" fails here.
    if (p_ < end_ && !IsBlank(*p_) && *p_ != '>' && *p_ != '/' && *p_ != '=') return false;
    name = std::string_view(start, static_cast<size_t>(p_ - start));
    return true;
}

// Character data from here to `text_end`.
bool DatScanner::ReadText(const char* text_end, std::string_view& text) {
    return Decoded(std::string_view(p_, static_cast<size_t>(text_end - p_)), true, text);
}

bool DatScanner::SkipComment() {
    // The search starts after "<!--", so "<!---->" closes at its own "-->".
    const char* close = std::search(p_ + 4, end_, "-->", "-->" + 3);
    if (close == end_) return false;
    p_ = close + 3;
    return true;
}

// After </datafile>: blanks and comments only.
bool DatScanner::SkipTrailer() {
    for (;;) {
        SkipBlanks();
        if (p_ == end_) return true;
        if (!StartsWith("<!--") || !SkipComment()) return false;
    }
}

void DatScanner::SkipBlanks() {
    while (p_ < end_ && IsBlank(*p_)) ++p_;
}

// The text as an XML reader gives it: the five entities replaced and, in
// character data, "\r\n" and a lone "\r" made "\n". Most texts need neither
// and are handed out where they are.
bool DatScanner::Decoded(std::string_view raw, bool line_ends, std::string_view& value) {
    if (raw.find('&') == std::string_view::npos &&
        (!line_ends || raw.find('\r') == std::string_view::npos)) {
        value = raw;
        return true;
    }
    std::string out;
    out.reserve(raw.size());
    while (!raw.empty()) {
        const char c = raw.front();
        if (c == '&') {
            if (!AppendEntity(raw, out)) return false;
            continue;
        }
        raw.remove_prefix(1);
        if (c == '\r' && line_ends) {
            // "\r\n" yields one "\n", and a lone "\r" yields "\n" too.
            if (!raw.empty() && raw.front() == '\n') raw.remove_prefix(1);
            out += '\n';
        } else {
            out += c;
        }
    }
    // A deque does not move earlier strings when one is added, so views already handed out for
    // this game stay valid until `decoded_` is cleared.
    decoded_.push_back(std::move(out));
    value = decoded_.back();
    return true;
}

}  // namespace arcsnd
