// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/search_words.h"

#include <algorithm>

#include <QStringList>

#include "platform/text_codec.h"

namespace {

bool IsDroppedMark(QChar c) {
    // U+3099 and U+309A are the kana (semi-)voicing marks NFKD splits off.
    if (c.unicode() == 0x3099 || c.unicode() == 0x309A) return false;
    switch (c.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return true;
        default:
            return false;
    }
}

}  // namespace

QString FoldForSearch(const QString& text) {
    // Most titles are plain ASCII, which decomposes to itself.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) return text.toCaseFolded();
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (!IsDroppedMark(c)) kept.append(c);
    }
    return kept.toCaseFolded();
}

std::vector<QString> SearchWordsOf(const QString& typed) {
    // Folding first: a full-width space becomes a plain one and splits too.
    const QStringList parts =
        FoldForSearch(typed).simplified().split(QChar(' '), Qt::SkipEmptyParts);
    return std::vector<QString>(parts.begin(), parts.end());
}

GameSearchIndex::GameSearchIndex(const GameCatalogue& catalogue, Language language) {
    texts_.reserve(catalogue.games.size());
    for (const GameRecord& game : catalogue.games) {
        // A line break between the three keeps a word from matching across two
        // of them; no typed word holds one.
        QString text = DecodeText(game.Desc, language);
        text += QChar('\n');
        text += DecodeText(game.Zip, language);
        text += QChar('\n');
        text += DecodeText(game.Maker, language);
        texts_.push_back(FoldForSearch(text));
    }
}

bool GameSearchIndex::Matches(int32_t game, const std::vector<QString>& words) const {
    if (words.empty()) return true;
    if (game < 0 || static_cast<size_t>(game) >= texts_.size()) return false;
    const QString& text = texts_[static_cast<size_t>(game)];
    for (const QString& word : words) {
        if (!text.contains(word)) return false;
    }
    return true;
}
