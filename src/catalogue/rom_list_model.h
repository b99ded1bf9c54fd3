// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include <QAbstractTableModel>

#include "model/rom_list.h"
#include "model/settings.h"

// The ROM browser's rows: a list of catalogue indexes, nothing more. Every
// text, mark and icon is read from the catalogue when the view asks for it.
class RomListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        StatusRole = Qt::UserRole + 1,  // int: RomStatus of the row's game
        HasListRole,                    // bool
        GameIndexRole,                  // int: the game's Index
    };

    RomListModel(const GameCatalogue& catalogue, Language language, QObject* parent = nullptr);

    // Replaces the rows; the view's selection and current row are cleared.
    void SetDisplayList(std::vector<int32_t> games);
    const std::vector<int32_t>& DisplayList() const { return display_list_; }

    // The game shown at `row`, or nullptr outside the rows.
    const GameRecord* GameAt(int32_t row) const;

    // Repaints one row after its game's status or list mark changed.
    void RowChanged(int32_t row);
    // Repaints every row.
    void AllRowsChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Type-ahead: a StartsWith or exact text search looks for the next title
    // that begins with the text, ignoring letter case, whatever the column;
    // other kinds of search find nothing.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;

private:
    const GameCatalogue& catalogue_;
    Language language_;
    std::vector<int32_t> display_list_;
};
