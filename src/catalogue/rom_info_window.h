#pragma once

#include <cstdint>

#include <QDialog>

#include "app/program.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
struct DetailedAudit;

// "ROM Information": the detailed audit of one set, with where its zip and
// its parent's zip were found and, per ROM file, the expected size and CRC-32
// and the result. Created hidden at start-up; the ROM browser fills it with
// AuditSetDetailed and then shows it modally.
class TForm5 : public QDialog {
    Q_OBJECT

public:
    TForm5(Program& program, QWidget* owner);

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
    void FormCreate();
    void FormShow();
    void ShowAudit(const DetailedAudit& audit);
    QWidget* Browser() const;
    void CentreOnBrowser(const QWidget& browser);

    // Handlers
    void btnRescanClick();
    void BitBtn1Click();

    Program& program_;
    int32_t audited_game_ = -1;

    // Controls
    QGroupBox* GroupBox1 = nullptr;    // "Main ROM"
    QLabel* lblFileName = nullptr;     // set name
    QLineEdit* Edit1 = nullptr;        // full path of the set's zip, or "Not found"
    QGroupBox* GroupBox2 = nullptr;    // "Parent"
    QLabel* lblParentName = nullptr;   // parent set name, or "None"
    QLineEdit* Edit2 = nullptr;        // full path of the parent's zip, "Not found" or empty
    QTreeWidget* ListView1 = nullptr;  // one row per ROM file
    QLabel* lblWarn = nullptr;         // "<zip> may be corrupted!!" in red
    QPushButton* btnRescan = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "OK"
};
