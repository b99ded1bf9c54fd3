// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>

#include "model/player_state.h"
#include "model/settings.h"
#include "model/track_list_file.h"

// The rows of the list window: one per TrackList entry, in the same order.
// The entries stay in the TrackList; the model keeps only its row count, so
// that a view never reaches past a list that was refilled before Refresh().
class TrackListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        NumberRole = Qt::UserRole + 1,  // QString: number box text, empty for comments
        TitleRole,                      // QString: title or comment text, decoded
        HasNumberBoxRole,               // bool
        PlayingRole,                    // bool: the row at ListPosition
    };

    TrackListModel(const TrackList& track_list, const PlayerState& state, const Settings& settings,
                   QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole and AccessibleTextRole give number and title, decoded.
    QVariant data(const QModelIndex& index, int role) const override;

    // The TrackList was refilled: the rows follow it again, updated in place.
    void Refresh();
    // What rows show changed (ListPosition, HEXADECIMAL): every row again.
    void RowsChanged();

private:
    const TrackList& track_list_;
    const PlayerState& state_;
    const Settings& settings_;
    int rows_ = 0;
};
