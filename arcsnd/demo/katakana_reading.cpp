// SPDX-License-Identifier: GPL-3.0-or-later
#include "katakana_reading.h"

#include <array>
#include <cctype>
#include <string>

namespace {

// `consonant` is the row name ReadConsonant produces; `kana` lists the row's syllables in the a i
// u e o order VowelIndex follows.
struct SyllableRow {
    std::string_view consonant;
    std::array<std::string_view, 5> kana;  // a i u e o
};

// Row "" holds the bare vowels; RowOf falls back to it for any consonant name not listed.
constexpr SyllableRow kRows[] = {
    {"", {"ア", "イ", "ウ", "エ", "オ"}},
    {"k", {"カ", "キ", "ク", "ケ", "コ"}},
    {"g", {"ガ", "ギ", "グ", "ゲ", "ゴ"}},
    {"s", {"サ", "シ", "ス", "セ", "ソ"}},
    {"z", {"ザ", "ジ", "ズ", "ゼ", "ゾ"}},
    {"t", {"タ", "ティ", "トゥ", "テ", "ト"}},
    {"d", {"ダ", "ディ", "ドゥ", "デ", "ド"}},
    {"n", {"ナ", "ニ", "ヌ", "ネ", "ノ"}},
    {"h", {"ハ", "ヒ", "フ", "ヘ", "ホ"}},
    {"b", {"バ", "ビ", "ブ", "ベ", "ボ"}},
    {"p", {"パ", "ピ", "プ", "ペ", "ポ"}},
    {"m", {"マ", "ミ", "ム", "メ", "モ"}},
    {"y", {"ヤ", "イ", "ユ", "イェ", "ヨ"}},
    {"r", {"ラ", "リ", "ル", "レ", "ロ"}},
    {"w", {"ワ", "ウィ", "ウ", "ウェ", "ウォ"}},
    {"f", {"ファ", "フィ", "フ", "フェ", "フォ"}},
    {"v", {"ヴァ", "ヴィ", "ヴ", "ヴェ", "ヴォ"}},
    {"j", {"ジャ", "ジ", "ジュ", "ジェ", "ジョ"}},
    {"sh", {"シャ", "シ", "シュ", "シェ", "ショ"}},
    {"ch", {"チャ", "チ", "チュ", "チェ", "チョ"}},
    {"kw", {"クア", "クイ", "クウ", "クエ", "クオ"}},
    {"ts", {"ツァ", "ツィ", "ツ", "ツェ", "ツォ"}},
};

// A consonant standing without a vowel after it.
std::string_view LoneConsonant(std::string_view c) {
    // Two-letter names are checked first, then the first letter alone; unlisted letters give an
    // empty string.
    if (c == "sh") return "シュ";
    if (c == "ch") return "チ";
    if (c == "kw") return "ク";
    if (c == "ts") return "ツ";
    switch (c.empty() ? ' ' : c[0]) {
        case 'b':
            return "ブ";
        case 'd':
            return "ド";
        case 'f':
            return "フ";
        case 'g':
            return "グ";
        case 'j':
            return "ジ";
        case 'k':
            return "ク";
        case 'l':
            return "ル";
        case 'm':
            return "ム";
        case 'n':
            return "ン";
        case 'p':
            return "プ";
        case 'r':
            return "ル";
        case 's':
            return "ス";
        case 't':
            return "ト";
        case 'v':
            return "ヴ";
        case 'w':
            return "ウ";
        case 'z':
            return "ズ";
        default:
            return "";
    }
}

const SyllableRow& RowOf(std::string_view consonant) {
    // An l reads on the r row, as Japanese has one row for both.
    if (consonant == "l") consonant = "r";
    for (const SyllableRow& row : kRows) {
        if (row.consonant == consonant) return row;
    }
    return kRows[0];
}

bool IsVowel(char c) {
    return c == 'I' || c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// Any letter other than a, i, u or e maps to the o column, o itself included.
int VowelIndex(char v) {
    switch (v) {
        case 'a':
            return 0;
        case 'i':
            return 1;
        case 'u':
            return 2;
        case 'e':
            return 3;
        default:
            return 4;
    }
}

bool EndsWith(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// One consonant unit read at `pos` of `w`, normalised to a row name, and its
// length in letters.
std::pair<std::string, size_t> ReadConsonant(const std::string& w, size_t pos) {
    // `pos` must lie inside `w`; lookahead letters beyond its end read as '\0'.
    const char c = w[pos];
    const char next = pos + 1 < w.size() ? w[pos + 1] : '\0';
    const char after = pos + 2 < w.size() ? w[pos + 2] : '\0';
    if (c == 's' && next == 'h') return {"sh", 2};
    if (c == 'c' && next == 'h') return {"ch", 2};
    // th reads on the s row and ph on the f row; ck counts as one k two letters long.
    if (c == 't' && next == 'h') return {"s", 2};
    if (c == 'p' && next == 'h') return {"f", 2};
    if (c == 'w' && next == 'h') return {"w", 2};
    if (c == 'c' && next == 'k') return {"k", 2};
    // qu before a vowel consumes the u and gives the kw row.
    if (c == 'q' && next == 'u' && IsVowel(after)) return {"kw", 2};
    if (c == 'q') return {"k", 1};
    // c before e, i or y is soft (s row), and g before e or i reads on the j row.
    if (c == 'c') return {(next == 'e' || next == 'i' || next == 'y') ? "s" : "k", 1};
    if (c == 'g' && (next == 'e' || next == 'i')) return {"j", 1};
    if (c == 't' && (next == 's' || next == 'z')) return {"ts", 2};
    // x names no row; KatakanaReading writes it out itself.
    if (c == 'x') return {"x", 1};
    if (c == 'y') return {"y", 1};
    return {std::string(1, c), 1};
}

}  // namespace

// Reads the spelling as consonant clusters each followed by a vowel group; every group gives one
// kana from its consonant's row plus an optional tail, and leftover consonants are read alone.
std::string KatakanaReading(std::string_view word) {
    std::string w;
    // Only letters are kept, lower-cased, so digits and apostrophes vanish.
    for (char c : word) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            w.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    auto replace_all = [&w](std::string_view from, std::string_view to) {
        // Searching resumes after the inserted text, so a replacement containing `from` is not
        // replaced again.
        for (size_t at = w.find(from); at != std::string::npos; at = w.find(from, at + to.size())) {
            w.replace(at, from.size(), to);
        }
    };
    // Silent k and w: "knight" is read as "night".
    if (w.starts_with("kn") || w.starts_with("wr")) w.erase(0, 1);
    replace_all("igh", "I");  // "night": I stands for the diphthong a-i
    if (w.ends_with("gh")) w.resize(w.size() - 2);
    // A final ow reads as a long o: "arrow" becomes "arroa", whose "oa" group gives オー.
    if (w.ends_with("ow")) w.replace(w.size() - 2, 2, "oa");
    // A final silent e lengthens the single vowel two letters before it ("zone").
    size_t long_vowel = std::string::npos;
    // Trace "zone": z, o, n, e fit, so long_vowel is 1 and w becomes "zon", read ゾ, ー, then ン.
    if (w.size() >= 4 && w.back() == 'e' && !IsVowel(w[w.size() - 2]) && IsVowel(w[w.size() - 3]) &&
        !IsVowel(w[w.size() - 4])) {
        long_vowel = w.size() - 3;
        w.pop_back();
    }

    std::string out;
    bool short_vowel_before = false;  // the last kana ended in a single short vowel
    // Writes a consonant that has no vowel after it; `next` is the following consonant's row name,
    // empty at the end of the word.
    auto lone = [&](const std::string& consonant, bool after_vowel, const std::string& next) {
        const bool at_end = next.empty();
        if (consonant == "r" && after_vowel) {
            // An r after a vowel lengthens it ("star", "fire").
            if (!EndsWith(out, "ー"))
                out += (EndsWith(out, "イ") || EndsWith(out, "ウ")) ? "アー" : "ー";
        } else if (consonant == "x") {
            out += "クス";
        } else {
            const bool stop = consonant == "t" || consonant == "p" || consonant == "k" ||
                              consonant == "d" || consonant == "g" || consonant == "b";
            // A final stop after a short vowel gets a ッ, but only when the reading holds none yet.
            if (at_end && stop && short_vowel_before && out.find("ッ") == std::string::npos) {
                out += "ッ";
            }
            // m before p or b reads ン.
            out += (consonant == "m" && (next == "p" || next == "b")) ? "ン"
                                                                      : LoneConsonant(consonant);
        }
        // A lone consonant leaves no short vowel behind, so no later ッ attaches to it.
        short_vowel_before = false;
    };

    size_t i = 0;
    while (i < w.size()) {
        std::string pending;  // row name of the consonant waiting for a vowel
        bool pending_after_vowel = false;
        while (i < w.size() && !IsVowel(w[i])) {
            // A y after a consonant, or at the end, is a vowel.
            if (w[i] == 'y' && (!pending.empty() || i + 1 == w.size())) break;
            auto [consonant, length] = ReadConsonant(w, i);
            // Each consonant in a cluster sends the previous one out as a lone consonant, telling
            // it which consonant follows.
            if (!pending.empty()) lone(pending, pending_after_vowel, consonant);
            pending_after_vowel = i > 0 && IsVowel(w[i - 1]);
            // A doubled letter after the unit is consumed with it; in "attack" the tt gives ッ
            // before タ.
            if (i + length < w.size() && w[i + length] == w[i + length - 1]) {
                const bool stop = consonant == "t" || consonant == "p" || consonant == "k" ||
                                  consonant == "d" || consonant == "g" || consonant == "b";
                if (stop && short_vowel_before) out += "ッ";
                ++length;
            } else if (consonant == "k" && length == 2 && short_vowel_before) {
                out += "ッ";  // "ck"
            }
            pending = consonant;
            i += length;
        }
        if (i >= w.size()) {
            // In "king" the n has already been read as ン, so only グ is added.
            if (pending == "g" && w.size() >= 2 && w[w.size() - 2] == 'n') {
                out += "グ";  // "ng"
            } else if (!pending.empty()) {
                lone(pending, pending_after_vowel, "");
            }
            break;
        }

        const size_t vowel_at = i;
        std::string group;
        // A group takes vowels, a y at its start or after a vowel ("ay"), and a w after a vowel
        // when a consonant or the end follows ("ew", "aw").
        while (i < w.size() &&
               (IsVowel(w[i]) || (w[i] == 'y' && (i == vowel_at || !group.empty())) ||
                (w[i] == 'w' && !group.empty() && (i + 1 == w.size() || !IsVowel(w[i + 1]))))) {
            group.push_back(w[i]);
            ++i;
        }
        // x before a vowel gives ク and the vowel reads on the s row: "xa" gives クサ.
        if (pending == "x") {
            out += "ク";
            pending = "s";
        }
        char vowel = group[0] == 'y' ? 'i' : group[0];
        std::string tail;
        // A single-letter vowel counts as short, which lets a following stop take ッ; long and
        // paired readings clear it.
        bool is_short = group.size() == 1;
        if (vowel == 'I') {
            vowel = 'a', tail = "イ", is_short = false;
        } else if (vowel_at == long_vowel) {
            is_short = false;
            switch (vowel) {
                case 'a':
                    vowel = 'e', tail = "イ";
                    break;
                case 'i':
                    vowel = 'a', tail = "イ";
                    break;
                case 'o':
                    tail = "ー";
                    break;
                case 'u':
                    vowel = 'i', tail = "ュー";
                    break;
                default:
                    vowel = 'i', tail = "ー";
                    break;
            }
        } else if (group.size() >= 2) {
            const std::string pair = group.substr(0, 2);
            if (pair == "ee" || pair == "ea" || pair == "ie") {
                vowel = 'i', tail = "ー";
            } else if (pair == "oo" || pair == "ue" || pair == "ew") {
                vowel = 'u', tail = "ー";
            } else if (pair == "ou" || pair == "ow") {
                vowel = 'a', tail = "ウ";
            } else if (pair == "ai" || pair == "ay" || pair == "ei" || pair == "ey") {
                vowel = 'e', tail = "イ";
            } else if (pair == "oa" || pair == "au" || pair == "aw") {
                vowel = 'o', tail = "ー";
            } else {
                tail = std::string(RowOf("").kana[VowelIndex(pair[1] == 'y' ? 'i' : pair[1])]);
            }
        } else if (group == "y" && i == w.size()) {
            is_short = false;
            if (w.find_first_of("aeiouI") == std::string::npos) {
                vowel = 'a', tail = "イ";  // "sky"
            } else {
                tail = "ー";  // "happy"
            }
        } else if (vowel == 'e' && i < w.size() && w[i] == 'r' &&
                   (i + 1 == w.size() || (!IsVowel(w[i + 1]) && w[i + 1] != 'r'))) {
            vowel = 'a';  // "thunder", "servo"
        } else if (vowel == 'u' && i < w.size() && (i + 1 >= w.size() || !IsVowel(w[i + 1]))) {
            vowel = 'a';  // a u closed by a consonant sounds like a ("run", "gun")
        }
        // Pending is empty when the word starts with a vowel, which selects the bare-vowel row.
        out += RowOf(pending).kana[VowelIndex(vowel)];
        out += tail;
        short_vowel_before = is_short;
    }
    return out;
}

// Each three-byte sequence led by 0xE3 is decoded; katakana up to U+30F3 move down by 0x60 to the
// matching hiragana (U+30A2 ア becomes U+3042 あ), others such as the prolonged sound mark are
// written back unchanged. All other bytes are copied as they are.
std::string KatakanaToHiragana(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Katakana U+30A1..U+30F6 are E3 82 A1..E3 83 B6 in UTF-8.
        if (lead == 0xE3 && i + 2 < utf8.size()) {
            const unsigned code = ((lead & 0x0F) << 12) |
                                  ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                                  (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
            const unsigned mapped = (code >= 0x30A1 && code <= 0x30F6 && code != 0x30F4 &&
                                     code != 0x30F5 && code != 0x30F6)
                                        ? code - 0x60
                                        : code;
            // The mapped value keeps the same top bits, so re-encoding yields three bytes led by
            // 0xE3 again.
            out.push_back(static_cast<char>(0xE0 | (mapped >> 12)));
            out.push_back(static_cast<char>(0x80 | ((mapped >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (mapped & 0x3F)));
            i += 3;
            continue;
        }
        out.push_back(utf8[i]);
        ++i;
    }
    return out;
}
