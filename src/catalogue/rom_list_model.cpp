// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_list_model.h"

#include "catalogue/rom_columns.h"
#include "catalogue/title_search.h"
#include "platform/text_codec.h"

RomListModel::RomListModel(const GameCatalogue& catalogue, Language language, QObject* parent)
    : QAbstractTableModel(parent), catalogue_(catalogue), language_(language) {}

void RomListModel::SetDisplayList(std::vector<int32_t> games) {
    beginResetModel();
    display_list_ = std::move(games);
    endResetModel();
}

const GameRecord* RomListModel::GameAt(int32_t row) const {
    if (row < 0 || static_cast<size_t>(row) >= display_list_.size()) return nullptr;
    const auto game = static_cast<size_t>(display_list_[static_cast<size_t>(row)]);
    return game < catalogue_.games.size() ? &catalogue_.games[game] : nullptr;
}

void RomListModel::RowChanged(int32_t row) {
    if (!GameAt(row)) return;
    emit dataChanged(index(row, 0), index(row, kRomColumnCount - 1),
                     {StatusRole, HasListRole, Qt::AccessibleDescriptionRole});
}

void RomListModel::AllRowsChanged() {
    if (display_list_.empty()) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, kRomColumnCount - 1));
}

int RomListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(display_list_.size());
}

int RomListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kRomColumnCount;
}

QVariant RomListModel::data(const QModelIndex& index, int role) const {
    const GameRecord* game = GameAt(index.row());
    if (!game) return {};
    const auto column = static_cast<RomColumn>(index.column());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            switch (column) {
                case RomColumn::Title:
                    return DecodeText(game->Desc, language_);
                case RomColumn::Year:
                    return DecodeText(game->Year, language_);
                case RomColumn::Rom:
                    return DecodeText(game->Zip, language_);
                case RomColumn::Manufacturer:
                    return DecodeText(game->Maker, language_);
                case RomColumn::System:
                    return DecodeText(game->System, language_);
                case RomColumn::List:
                    // The delegate draws a tick; readers get a word.
                    if (role == Qt::DisplayRole) return QString();
                    return game->HasList ? QStringLiteral("list") : QString();
            }
            return {};
        case Qt::AccessibleDescriptionRole:
            if (column != RomColumn::Title) return {};
            switch (game->Status) {
                case RomStatus::Missing:
                    return QStringLiteral("missing");
                case RomStatus::OK:
                    return QStringLiteral("OK");
                case RomStatus::Problem:
                    return QStringLiteral("has a problem");
            }
            return {};
        case StatusRole:
            return static_cast<int>(game->Status);
        case HasListRole:
            return game->HasList;
        case GameIndexRole:
            return game->Index;
        default:
            return {};
    }
}

QVariant RomListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kRomColumnCount) return {};
    if (role == Qt::DisplayRole) return QString::fromLatin1(kRomColumnCaptions[section]);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags RomListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QModelIndexList RomListModel::match(const QModelIndex& start, int role, const QVariant& value,
                                    int hits, Qt::MatchFlags flags) const {
    Q_UNUSED(hits);
    const int match_type = static_cast<int>(flags & 0x0F);
    const bool text_search = match_type == Qt::MatchStartsWith || match_type == Qt::MatchExactly ||
                             match_type == Qt::MatchFixedString;
    if (role != Qt::DisplayRole || !text_search || start.parent().isValid()) return {};
    const int32_t row = FindTitleRow(
        rowCount(), [this](int32_t r) { return DecodeText(GameAt(r)->Desc, language_); },
        value.toString(), start.row(), flags.testFlag(Qt::MatchWrap));
    if (row < 0) return {};
    return {index(row, start.isValid() ? start.column() : 0)};
}
