// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/track_list_model.h"

#include "lists/track_list_rows.h"
#include "platform/text_codec.h"

TrackListModel::TrackListModel(const TrackList& track_list, const PlayerState& state,
                               const Settings& settings, QObject* parent)
    : QAbstractListModel(parent), track_list_(track_list), state_(state), settings_(settings) {
    rows_ = static_cast<int>(track_list_.size());
}

int TrackListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant TrackListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_) return {};
    const auto row = static_cast<size_t>(index.row());
    if (row >= track_list_.size()) return {};
    const TrackListRow shown =
        MakeTrackListRow(track_list_[row], index.row(), state_.ListPosition, settings_.HEXADECIMAL);
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return DecodeText(RowAccessibleText(shown), settings_.LANGUAGE);
        case Qt::AccessibleDescriptionRole:
            // The highlight of the song playing, in words.
            return shown.playing ? QStringLiteral("playing") : QString();
        case NumberRole:
            return DecodeText(shown.number, settings_.LANGUAGE);
        case TitleRole:
            return DecodeText(shown.title, settings_.LANGUAGE);
        case HasNumberBoxRole:
            return shown.has_number_box;
        case PlayingRole:
            return shown.playing;
        default:
            return {};
    }
}

void TrackListModel::Refresh() {
    // Rows change in place, never by a reset: the view keeps its selection and
    // scroll position over every redraw, and loses only rows that are gone.
    const int rows = static_cast<int>(track_list_.size());
    if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    } else if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
    RowsChanged();
}

void TrackListModel::RowsChanged() {
    if (rows_ > 0) emit dataChanged(index(0), index(rows_ - 1));
}
