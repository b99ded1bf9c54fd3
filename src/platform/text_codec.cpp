// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const char* CodePageName(Language language) {
    switch (language) {
        case Language::JP:
            return "CP932";
        case Language::CN:
            return "GBK";
        case Language::EN:
            break;
    }
    return "windows-1252";
}

}  // namespace

QString DecodeText(std::string_view bytes, Language language) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Stateless: a sequence cut off at the end is an error, not a pending state.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError()) return text;
    QStringDecoder code_page(CodePageName(language));
    if (!code_page.isValid()) return text;
    return code_page.decode(view);
}

std::string EncodeText(const QString& text, Language language) {
    QStringEncoder code_page(CodePageName(language));
    if (code_page.isValid()) {
        const QByteArray bytes = code_page.encode(text);
        if (!code_page.hasError()) return bytes.toStdString();
    }
    return text.toStdString();
}
