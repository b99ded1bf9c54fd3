// SPDX-License-Identifier: GPL-3.0-or-later
#include "legacy_text.h"

#include <iconv.h>

#include <memory>
#include <type_traits>

namespace {

// glibc's names. GB2312 is its EUC form, which refuses the characters a
// GB2312 reader cannot show; GBK would write some of them.
const char* IconvName(LegacyCharset charset) {
    return charset == LegacyCharset::kShiftJis ? "CP932" : "GB2312";
}

struct IconvCloser {
    void operator()(std::remove_pointer_t<iconv_t>* converter) const { iconv_close(converter); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

}  // namespace

std::optional<std::string> EncodeLegacy(std::string_view utf8, LegacyCharset charset) {
    if (utf8.empty()) return std::string();
    const iconv_t opened = iconv_open(IconvName(charset), "UTF-8");
    if (opened == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    const Converter converter(opened);

    // Both code pages take at most two bytes a character, never more than
    // the character's UTF-8 form.
    std::string out(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t in_left = utf8.size();
    char* written = out.data();
    size_t out_left = out.size();
    // Without //TRANSLIT a character without a code stops the conversion.
    if (iconv(converter.get(), &in, &in_left, &written, &out_left) != 0 || in_left != 0) {
        return std::nullopt;
    }
    out.resize(out.size() - out_left);
    return out;
}
