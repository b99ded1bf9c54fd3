// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include <QDialog>

#include "model/program.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
struct DetailedAudit;

// "ROM Information": the detailed audit of one set, with where its zip and
// its parent's zip were found and, per ROM file, the expected size and CRC-32
// and the result. Created hidden at start-up; the ROM browser fills it with
// AuditSetDetailed and then shows it modally. When the set's zip holds a
// picture, the window grows to the right to show it beside the file list.
class RomInfoWindow : public QDialog {
    Q_OBJECT

public:
    RomInfoWindow(Program& program, QWidget* owner);

    // Audits `game` in detail and shows the result in place of the last one.
    // Sets the game's Status, keeps AvailableCount exact and refreshes its
    // HasList. A game number outside the catalogue shows an empty audit.
    void AuditSetDetailed(int32_t game);

    // The game of the last detailed audit, which "&Rescan" audits again; -1
    // before the first.
    int32_t AuditedGame() const { return audited_game_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void Initialize();
    void PlaceAndFocus();
    void ShowAudit(const DetailedAudit& audit);
    void ShowPackPicture(const DetailedAudit& audit);
    QWidget* Browser() const;
    void CentreOnBrowser(const QWidget& browser);

    // Handlers
    void AuditAgain();

    Program& program_;
    int32_t audited_game_ = -1;

    // Controls
    QGroupBox* main_rom_group_ = nullptr;      // "Main ROM"
    QLabel* set_name_label_ = nullptr;         // set name
    QLineEdit* main_zip_path_edit_ = nullptr;  // full path of the set's zip, or "Not found"
    QGroupBox* parent_group_ = nullptr;        // "Parent"
    QLabel* parent_name_label_ = nullptr;      // parent set name, or "None"
    QLineEdit* parent_zip_path_edit_ =
        nullptr;                             // full path of the parent's zip, "Not found" or empty
    QTreeWidget* rom_file_table_ = nullptr;  // one row per ROM file
    QLabel* warning_label_ = nullptr;        // "<zip> may be corrupted!!" in red
    QPushButton* rescan_button_ = nullptr;
    QPushButton* ok_button_ = nullptr;  // "OK"
    QLabel* picture_label_ =
        nullptr;  // the pack's picture, right of the file list; hidden without one
};
