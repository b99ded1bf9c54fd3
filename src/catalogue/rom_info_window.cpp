#include "catalogue/rom_info_window.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "catalogue/game_catalogue.h"
#include "catalogue/rom_audit.h"
#include "catalogue/rom_directories.h"
#include "catalogue/rom_info_rows.h"
#include "platform/text_codec.h"

namespace {

constexpr int kClientWidth = 439;
constexpr int kClientHeight = 307;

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

TForm5::TForm5(Program& program, QWidget* owner) : QDialog(owner), program_(program) {
    setObjectName("TForm5");
    CreateControls();
    FormCreate();
}

void TForm5::CreateControls() {
    setWindowTitle(QStringLiteral("ROM Information"));
    setFixedSize(kClientWidth, kClientHeight);
    setSizeGripEnabled(false);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    GroupBox1 = Group("GroupBox1", QStringLiteral("Main ROM"), {8, 7, 425, 42}, this);
    lblFileName = NameLabel("lblFileName", QStringLiteral("Set name"), GroupBox1);
    Edit1 = PathField("Edit1", QStringLiteral("Zip file"), GroupBox1);
    GroupBox2 = Group("GroupBox2", QStringLiteral("Parent"), {9, 56, 424, 42}, this);
    lblParentName = NameLabel("lblParentName", QStringLiteral("Parent set name"), GroupBox2);
    Edit2 = PathField("Edit2", QStringLiteral("Parent zip file"), GroupBox2);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setAccessibleName(QStringLiteral("ROM files"));
    ListView1->setGeometry(9, 109, 424, 156);
    ListView1->setColumnCount(4);
    ListView1->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size (Bytes)"),
                                QStringLiteral("CRC32"), QStringLiteral("Status")});
    ListView1->setRootIsDecorated(false);
    ListView1->setIndentation(0);
    ListView1->setItemsExpandable(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setItemDelegate(new RomInfoDelegate(ListView1));
    QHeaderView* header = ListView1->header();
    header->setSectionsClickable(false);
    // "Status" takes what the other columns leave, so that "Wrong CRC: ...
    // in parent" fits in the wider fonts of a Linux desktop.
    header->setStretchLastSection(true);
    const int widths[] = {80, 75, 75, 175};
    for (int column = 0; column < 4; ++column) {
        header->resizeSection(column, widths[column]);
        if (RightAligned(column)) {
            ListView1->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        }
    }

    lblWarn = new QLabel(this);
    lblWarn->setObjectName("lblWarn");
    lblWarn->setAccessibleName(QStringLiteral("Warning"));
    // Wider than the design's 217 pixels, up to the buttons, so that a long
    // zip name still shows.
    lblWarn->setGeometry(16, 278, 245, 13);
    QFont bold = lblWarn->font();
    bold.setBold(true);
    lblWarn->setFont(bold);
    QPalette red = lblWarn->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblWarn->setPalette(red);

    btnRescan = new QPushButton(QStringLiteral("&Rescan"), this);
    btnRescan->setObjectName("btnRescan");
    btnRescan->setGeometry(267, 274, 75, 25);
    btnRescan->setAutoDefault(false);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(356, 274, 75, 25);
    BitBtn1->setDefault(true);

    connect(btnRescan, &QPushButton::clicked, this, &TForm5::btnRescanClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm5::BitBtn1Click);
}

void TForm5::FormCreate() {
    // The set names and paths are decoded by the language when they are shown.
    if (const QWidget* browser = Browser()) CentreOnBrowser(*browser);
}

QWidget* TForm5::Browser() const {
    QWidget* owner = parentWidget();
    if (!owner) return nullptr;
    if (owner->objectName() == QLatin1String("TForm3")) return owner;
    return owner->findChild<QWidget*>(QStringLiteral("TForm3"), Qt::FindDirectChildrenOnly);
}

void TForm5::CentreOnBrowser(const QWidget& browser) {
    const QRect around = browser.frameGeometry();
    const QRect own = frameGeometry();
    move(around.x() + (around.width() - own.width()) / 2,
         around.y() + (around.height() - own.height()) / 2);
}

void TForm5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TForm5::FormShow() {
    // The dialog opens with OK focused, as a message does: the read-only path
    // fields, first in the tab order, would come up with their text selected.
    for (QLineEdit* field : {Edit1, Edit2}) field->deselect();
    BitBtn1->setFocus(Qt::OtherFocusReason);
    const QWidget* browser = Browser();
    if (!browser) return;
    const QScreen* own_monitor = QGuiApplication::screenAt(frameGeometry().center());
    const QScreen* browser_monitor = QGuiApplication::screenAt(browser->frameGeometry().center());
    if (browser_monitor && own_monitor != browser_monitor) CentreOnBrowser(*browser);
}

void TForm5::AuditSetDetailed(int32_t game) {
    const PlayerState& state = program_.state;
    const std::vector<std::string> rom_dirs =
        ResolveRomDirectories(program_.settings.ROM_PATH, state.AppDir);
    const DetailedAudit audit =
        ::AuditSetDetailed(program_.catalogue, *program_.engine, rom_dirs, game);
    if (audit.AuditedGame >= 0) {
        RefreshListFlag(program_.catalogue.games[static_cast<size_t>(audit.AuditedGame)],
                        state.AppDir, state.ListFolder);
    }
    audited_game_ = audit.AuditedGame;
    ShowAudit(audit);
}

void TForm5::ShowAudit(const DetailedAudit& audit) {
    const Language language = program_.settings.LANGUAGE;
    lblWarn->setText(Shown(audit.warning, language));
    lblFileName->setText(Shown(audit.set_name, language));
    lblParentName->setText(Shown(audit.parent_name, language));
    for (const auto& [field, path] :
         {std::pair{Edit1, &audit.main_path}, std::pair{Edit2, &audit.parent_path}}) {
        field->setText(Shown(*path, language));
        field->setCursorPosition(0);
    }

    ListView1->setUpdatesEnabled(false);
    ListView1->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(audit.files.size()));
    for (const TRomInfo& file : audit.files) {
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
    ListView1->addTopLevelItems(rows);
    ListView1->setUpdatesEnabled(true);
}

void TForm5::btnRescanClick() { AuditSetDetailed(audited_game_); }

void TForm5::BitBtn1Click() { accept(); }
