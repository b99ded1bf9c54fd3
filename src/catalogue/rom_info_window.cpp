// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_info_window.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QBuffer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "catalogue/pack_picture.h"
#include "catalogue/rom_audit.h"
#include "catalogue/rom_directories.h"
#include "catalogue/rom_info_rows.h"
#include "model/game_catalogue.h"
#include "platform/dialog_flags.h"
#include "platform/text_codec.h"

namespace {

constexpr int kClientWidth = 439;
constexpr int kClientHeight = 307;
// The picture's place, right of the file list, from the top of "Main ROM" to
// the bottom of the file list; the window grows by its width and a margin.
constexpr QRect kPictureBounds{441, 7, 200, 258};
constexpr int kClientWidthWithPicture = 441 + 200 + 8;
// Decoding stops at this much memory, whatever size the file claims.
constexpr int kPictureAllocationLimitMb = 64;

enum Column {
    kNameColumn = 0,
    kSizeColumn = 1,
    kCrcColumn = 2,
    kStatusColumn = 3,
};

bool RightAligned(int column) { return column == kSizeColumn || column == kCrcColumn; }

// Draws every cell itself: the row's colour follows its status text, and a
// selected row keeps that colour while the list has no focus.
class RomInfoDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QPalette& palette = option.palette;
        const QString status = index.siblingAtColumn(kStatusColumn).data().toString();
        QColor text;
        switch (TintOfStatus(status.toStdString())) {
            case RomInfoTint::NotFound:
                text = QColor(160, 160, 160);
                break;
            case RomInfoTint::Failure:
                text = QColor(255, 0, 0);
                break;
            case RomInfoTint::ListFont:
                text = palette.color(QPalette::Text);
                break;
        }
        QColor background = palette.color(QPalette::Base);
        if (option.state & QStyle::State_Selected) {
            if (option.widget && option.widget->hasFocus()) {
                background = palette.color(QPalette::Active, QPalette::Highlight);
                text = palette.color(QPalette::Active, QPalette::HighlightedText);
            } else {
                // What the system paints inactive window borders with.
                background = palette.color(QPalette::Inactive, QPalette::Button);
            }
        }

        const int column = index.column();
        QRect fill = option.rect;
        QRect text_area = option.rect.adjusted(6, 0, -6, 0);
        if (column == kNameColumn) {
            fill.setLeft(fill.left() + 2);
            text_area = option.rect.adjusted(3, 0, -6, 0);
        }
        painter->save();
        painter->fillRect(fill, background);
        const QString shown = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight,
                                                            std::max(0, text_area.width()));
        const Qt::Alignment alignment =
            (RightAligned(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        painter->setFont(option.font);
        painter->setPen(text);
        painter->drawText(text_area, static_cast<int>(alignment) | Qt::TextSingleLine, shown);
        painter->restore();
    }
};

QGroupBox* Group(const char* name, const QString& title, const QRect& bounds, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    group->setGeometry(bounds);
    return group;
}

QLabel* NameLabel(const char* name, const QString& accessible_name, QGroupBox* group) {
    auto* label = new QLabel(group);
    label->setObjectName(name);
    label->setAccessibleName(accessible_name);
    label->setGeometry(9, 18, 64, 20);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font(QStringLiteral("MS PGothic"));
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

// Read-only and borderless on the button face, like a label whose text can be selected.
QLineEdit* PathField(const char* name, const QString& accessible_name, QGroupBox* group) {
    auto* field = new QLineEdit(group);
    field->setObjectName(name);
    field->setAccessibleName(accessible_name);
    field->setGeometry(88, 18, 333, 20);
    field->setReadOnly(true);
    field->setFrame(false);
    QPalette palette = field->palette();
    for (const QPalette::ColorGroup state : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(state, QPalette::Base, palette.color(state, QPalette::Button));
    }
    field->setPalette(palette);
    return field;
}

QString Shown(const std::string& bytes, Language language) { return DecodeText(bytes, language); }

}  // namespace

RomInfoWindow::RomInfoWindow(Program& program, QWidget* owner) : QDialog(owner), program_(program) {
    setObjectName("RomInfoWindow");
    CreateControls();
    Initialize();
}

void RomInfoWindow::CreateControls() {
    setWindowTitle(QStringLiteral("ROM Information"));
    setWindowFlags(FixedDialogFlags());
    setFixedSize(kClientWidth, kClientHeight);
    setSizeGripEnabled(false);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    main_rom_group_ = Group("main_rom_group_", QStringLiteral("Main ROM"), {8, 7, 425, 42}, this);
    set_name_label_ = NameLabel("set_name_label_", QStringLiteral("Set name"), main_rom_group_);
    main_zip_path_edit_ =
        PathField("main_zip_path_edit_", QStringLiteral("Zip file"), main_rom_group_);
    parent_group_ = Group("parent_group_", QStringLiteral("Parent"), {9, 56, 424, 42}, this);
    parent_name_label_ =
        NameLabel("parent_name_label_", QStringLiteral("Parent set name"), parent_group_);
    parent_zip_path_edit_ =
        PathField("parent_zip_path_edit_", QStringLiteral("Parent zip file"), parent_group_);

    rom_file_table_ = new QTreeWidget(this);
    rom_file_table_->setObjectName("rom_file_table_");
    rom_file_table_->setAccessibleName(QStringLiteral("ROM files"));
    rom_file_table_->setGeometry(9, 109, 424, 156);
    rom_file_table_->setColumnCount(4);
    rom_file_table_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size (Bytes)"),
                                      QStringLiteral("CRC32"), QStringLiteral("Status")});
    rom_file_table_->setRootIsDecorated(false);
    rom_file_table_->setIndentation(0);
    rom_file_table_->setItemsExpandable(false);
    rom_file_table_->setUniformRowHeights(true);
    rom_file_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rom_file_table_->setSelectionMode(QAbstractItemView::SingleSelection);
    rom_file_table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rom_file_table_->setAllColumnsShowFocus(true);
    rom_file_table_->setItemDelegate(new RomInfoDelegate(rom_file_table_));
    QHeaderView* header = rom_file_table_->header();
    header->setSectionsClickable(false);
    // "Status" takes what the other columns leave, so that "Wrong CRC: ...
    // in parent" fits in the wider fonts of a Linux desktop.
    header->setStretchLastSection(true);
    const int widths[] = {80, 75, 75, 175};
    for (int column = 0; column < 4; ++column) {
        header->resizeSection(column, widths[column]);
        if (RightAligned(column)) {
            rom_file_table_->headerItem()->setTextAlignment(column,
                                                            Qt::AlignRight | Qt::AlignVCenter);
        }
    }

    warning_label_ = new QLabel(this);
    warning_label_->setObjectName("warning_label_");
    warning_label_->setAccessibleName(QStringLiteral("Warning"));
    // Wider than the design's 217 pixels, up to the buttons, so that a long
    // zip name still shows.
    warning_label_->setGeometry(16, 278, 245, 13);
    QFont bold = warning_label_->font();
    bold.setBold(true);
    warning_label_->setFont(bold);
    QPalette red = warning_label_->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    warning_label_->setPalette(red);

    rescan_button_ = new QPushButton(QStringLiteral("&Rescan"), this);
    rescan_button_->setObjectName("rescan_button_");
    rescan_button_->setGeometry(267, 274, 75, 25);
    rescan_button_->setAutoDefault(false);
    ok_button_ = new QPushButton(QStringLiteral("OK"), this);
    ok_button_->setObjectName("ok_button_");
    ok_button_->setGeometry(356, 274, 75, 25);
    ok_button_->setDefault(true);

    picture_label_ = new QLabel(this);
    picture_label_->setObjectName("picture_label_");
    picture_label_->setAccessibleName(QStringLiteral("Picture of the set"));
    picture_label_->setGeometry(kPictureBounds);
    picture_label_->setAlignment(Qt::AlignCenter);
    picture_label_->hide();

    connect(rescan_button_, &QPushButton::clicked, this, &RomInfoWindow::AuditAgain);
    connect(ok_button_, &QPushButton::clicked, this, &RomInfoWindow::accept);
}

void RomInfoWindow::Initialize() {
    // The set names and paths are decoded by the language when they are shown.
    if (const QWidget* browser = Browser()) CentreOnBrowser(*browser);
}

QWidget* RomInfoWindow::Browser() const {
    QWidget* owner = parentWidget();
    if (!owner) return nullptr;
    if (owner->objectName() == QLatin1String("RomBrowserWindow")) return owner;
    return owner->findChild<QWidget*>(QStringLiteral("RomBrowserWindow"),
                                      Qt::FindDirectChildrenOnly);
}

void RomInfoWindow::CentreOnBrowser(const QWidget& browser) {
    const QRect around = browser.frameGeometry();
    const QRect own = frameGeometry();
    move(around.x() + (around.width() - own.width()) / 2,
         around.y() + (around.height() - own.height()) / 2);
}

void RomInfoWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    PlaceAndFocus();
}

void RomInfoWindow::PlaceAndFocus() {
    // The dialog opens with OK focused, as a message does: the read-only path
    // fields, first in the tab order, would come up with their text selected.
    for (QLineEdit* field : {main_zip_path_edit_, parent_zip_path_edit_}) field->deselect();
    ok_button_->setFocus(Qt::OtherFocusReason);
    const QWidget* browser = Browser();
    if (!browser) return;
    const QScreen* own_monitor = QGuiApplication::screenAt(frameGeometry().center());
    const QScreen* browser_monitor = QGuiApplication::screenAt(browser->frameGeometry().center());
    if (browser_monitor && own_monitor != browser_monitor) CentreOnBrowser(*browser);
}

void RomInfoWindow::AuditSetDetailed(int32_t game) {
    const PlayerState& state = program_.state;
    const std::vector<std::string> rom_dirs =
        ResolveRomDirectories(program_.settings.ROM_PATH, state.AppDir);
    const DetailedAudit audit =
        ::AuditSetDetailed(program_.catalogue, *program_.engine, rom_dirs, game);
    if (audit.AuditedGame >= 0) {
        RefreshListFlag(program_.catalogue.games[static_cast<size_t>(audit.AuditedGame)],
                        DataFolders(state), state.ListFolder);
    }
    audited_game_ = audit.AuditedGame;
    ShowAudit(audit);
    ShowPackPicture(audit);
}

void RomInfoWindow::ShowPackPicture(const DetailedAudit& audit) {
    QImage image;
    std::optional<PackPicture> picture;
    if (!audit.main_path.empty() && audit.main_path != "Not found") {
        picture = ReadPackPicture(audit.main_path);
    }
    if (picture) {
        QBuffer buffer(&picture->bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAllocationLimit(kPictureAllocationLimitMb);
        reader.setAutoTransform(true);
        image = reader.read();
    }
    if (image.isNull()) {
        picture_label_->clear();
        picture_label_->hide();
        setFixedSize(kClientWidth, kClientHeight);
        return;
    }
    const QSize room = kPictureBounds.size();
    const qreal ratio = devicePixelRatioF();
    QImage fitted = image.scaled(room * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(ratio);
    picture_label_->setPixmap(QPixmap::fromImage(fitted));
    picture_label_->setToolTip(Shown(picture->name, program_.settings.LANGUAGE));
    picture_label_->show();
    setFixedSize(kClientWidthWithPicture, kClientHeight);
}

void RomInfoWindow::ShowAudit(const DetailedAudit& audit) {
    const Language language = program_.settings.LANGUAGE;
    warning_label_->setText(Shown(audit.warning, language));
    set_name_label_->setText(Shown(audit.set_name, language));
    parent_name_label_->setText(Shown(audit.parent_name, language));
    for (const auto& [field, path] : {std::pair{main_zip_path_edit_, &audit.main_path},
                                      std::pair{parent_zip_path_edit_, &audit.parent_path}}) {
        field->setText(Shown(*path, language));
        field->setCursorPosition(0);
    }

    rom_file_table_->setUpdatesEnabled(false);
    rom_file_table_->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(audit.files.size()));
    for (const RomFileInfo& file : audit.files) {
        const std::array<std::string, 4> cells = RomInfoCells(file);
        auto* row = new QTreeWidgetItem;
        for (int column = 0; column < 4; ++column) {
            row->setText(column, Shown(cells[static_cast<size_t>(column)], language));
            if (RightAligned(column)) row->setTextAlignment(column, Qt::AlignRight);
        }
        // A long status can be cut short by the column; its tip shows it whole.
        row->setToolTip(kStatusColumn, row->text(kStatusColumn));
        // The colour of a row says the same as its status; readers hear the
        // status with the file's name.
        row->setData(0, Qt::AccessibleDescriptionRole, row->text(kStatusColumn));
        rows.append(row);
    }
    rom_file_table_->addTopLevelItems(rows);
    rom_file_table_->setUpdatesEnabled(true);
}

void RomInfoWindow::AuditAgain() { AuditSetDetailed(audited_game_); }
