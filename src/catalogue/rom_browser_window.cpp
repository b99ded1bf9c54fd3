#include "catalogue/rom_browser_window.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "catalogue/rom_browser_placement.h"
#include "catalogue/rom_list_delegate.h"
#include "catalogue/rom_list_filter.h"
#include "catalogue/rom_list_header.h"
#include "catalogue/rom_list_model.h"
#include "platform/text_codec.h"
#include "settings/options_dialog.h"

namespace {

constexpr int kDesignWidth = 775;
constexpr int kDesignHeight = 549;
constexpr int kTabWidth = 120;
constexpr int kStatusBarHeight = 20;
constexpr int kStatusPanel1Width = 150;
constexpr int kStatusPanel2Width = 90;
constexpr int kSizeGripPanelWidth = 18;
constexpr int kProgressBarLeft = 242;
constexpr int kProgressBarTop = 2;

class FixedWidthTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override {
        QSize size = QTabBar::tabSizeHint(index);
        size.setWidth(kTabWidth);
        return size;
    }
};

class FixedWidthTabWidget : public QTabWidget {
public:
    explicit FixedWidthTabWidget(QWidget* parent) : QTabWidget(parent) {
        setTabBar(new FixedWidthTabBar(this));
    }
};

// "&" in a set name must not become a mnemonic in a menu text.
QString MenuText(const std::string& bytes, Language language) {
    QString text = DecodeText(bytes, language);
    text.replace('&', QStringLiteral("&&"));
    return text;
}

QLabel* CountLabel(const char* name, const QString& accessible_name, QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(name);
    label->setAccessibleName(accessible_name);
    label->setMinimumWidth(40);
    return label;
}

QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TForm3::TForm3(Program& program, QWidget* owner)
    : QDialog(owner),
      program_(program),
      settings_(program.settings),
      catalogue_(program.catalogue) {
    setObjectName("TForm3");
    CreateControls();
    FormCreate();
}

TForm3::~TForm3() { FormDestroy(); }

void TForm3::CreateControls() {
    resize(kDesignWidth, kDesignHeight);
    setMinimumSize(670, 300);
    setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(2);

    PageControl1 = new FixedWidthTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->addTab(CreateBrowserPage(), QStringLiteral("ROM Browser "));
    auto* album_page = new QWidget(PageControl1);
    album_page->setObjectName("TabSheet2");
    auto* album_layout = new QVBoxLayout(album_page);
    auto* planned = new QLabel(QStringLiteral("Planned construction site"), album_page);
    QFont bold = planned->font();
    bold.setBold(true);
    planned->setFont(bold);
    QPalette grey = planned->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    planned->setPalette(grey);
    album_layout->addWidget(planned, 0, Qt::AlignCenter);
    PageControl1->addTab(album_page, QStringLiteral("Album Editor "));
    PageControl1->setTabEnabled(1, false);
    layout->addWidget(PageControl1, 1);

    StatusBar1 = new QWidget(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setFixedHeight(kStatusBarHeight);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setObjectName("StatusPanel1");
    StatusPanel1->setAccessibleName(QStringLiteral("Rescan progress"));
    StatusPanel1->setAlignment(Qt::AlignCenter);
    StatusPanel1->setFrameShape(QFrame::Panel);
    StatusPanel1->setFrameShadow(QFrame::Sunken);
    StatusPanel2 = new QLabel(StatusBar1);
    StatusPanel2->setObjectName("StatusPanel2");
    StatusPanel2->setAccessibleName(QStringLiteral("Set being audited"));
    StatusPanel2->setAlignment(Qt::AlignCenter);
    StatusPanel2->setFrameShape(QFrame::Panel);
    StatusPanel2->setFrameShadow(QFrame::Sunken);
    SizeGripPanel = new QSizeGrip(StatusBar1);
    SizeGripPanel->setObjectName("SizeGripPanel");
    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setAccessibleName(QStringLiteral("Rescan progress bar"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    StatusBar1->installEventFilter(this);
    layout->addWidget(StatusBar1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    popRomInfo = PopupMenu1->addAction(QStringLiteral("&Audit ROM"));
    popRomInfo->setObjectName("popRomInfo");
    popFavorites = PopupMenu1->addAction(QStringLiteral("Add to &Favorites"));
    popFavorites->setObjectName("AddtoFavorites1");
    popFavorites->setEnabled(false);
    connect(popRomInfo, &QAction::triggered, this, &TForm3::popRomInfoClick);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    QAction* reset_search = PopupMenu2->addAction(QStringLiteral("Reset &search conditions"));
    reset_search->setObjectName("ResetSearchCondition1");
    connect(reset_search, &QAction::triggered, this, &TForm3::ResetSearchCondition1Click);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    QAction* reset_arrangement =
        PopupMenu3->addAction(QStringLiteral("Reset listview arrangement"));
    reset_arrangement->setObjectName("Resetwindowandlistviewarrangement1");
    connect(reset_arrangement, &QAction::triggered, this,
            &TForm3::Resetwindowandlistviewarrangement1Click);

    for (QWidget* area : {TabSheet1, Panel1}) {
        area->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(area, &QWidget::customContextMenuRequested, this,
                [this, area](const QPoint& pos) { PopupMenu3->popup(area->mapToGlobal(pos)); });
    }
    for (QComboBox* box : {ComboBox1, ComboBox2}) {
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QWidget::customContextMenuRequested, this,
                [this, box](const QPoint& pos) { PopupMenu2->popup(box->mapToGlobal(pos)); });
    }
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (scan_running_) return;
        PopupMenu1->popup(ListView1->viewport()->mapToGlobal(pos));
    });
}

QWidget* TForm3::CreateBrowserPage() {
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    auto* page_layout = new QVBoxLayout(TabSheet1);
    page_layout->setContentsMargins(4, 4, 4, 4);

    auto* top_line = new QHBoxLayout;
    const auto add_count = [&](const QString& caption, QLabel* count) {
        auto* label = new QLabel(caption, TabSheet1);
        label->setBuddy(count);
        top_line->addWidget(label);
        top_line->addWidget(count);
    };
    lblTotal = CountLabel("lblTotal", QStringLiteral("Total"), TabSheet1);
    lblAvailable = CountLabel("lblAvailable", QStringLiteral("Available"), TabSheet1);
    lblDisplayed = CountLabel("lblDisplayed", QStringLiteral("Displayed"), TabSheet1);
    add_count(QStringLiteral("Total:"), lblTotal);
    add_count(QStringLiteral("Available:"), lblAvailable);
    add_count(QStringLiteral("Displayed:"), lblDisplayed);
    top_line->addStretch(1);
    ComboBox1 = new QComboBox(TabSheet1);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setAccessibleName(QStringLiteral("Manufacturer"));
    ComboBox2 = new QComboBox(TabSheet1);
    ComboBox2->setObjectName("ComboBox2");
    ComboBox2->setAccessibleName(QStringLiteral("System"));
    for (const std::string& item : SystemItems()) {
        ComboBox2->addItem(QString::fromStdString(item));
    }
    for (QComboBox* box : {ComboBox1, ComboBox2}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(18);
        top_line->addWidget(box);
    }
    page_layout->addLayout(top_line);

    ListView1 = new QTableView(TabSheet1);
    ListView1->setObjectName("ListView1");
    ListView1->setAccessibleName(QStringLiteral("ROM sets"));
    header_ = new RomListHeader(ListView1);
    header_->setObjectName("ListView1Header");
    ListView1->setHorizontalHeader(header_);
    model_ = new RomListModel(catalogue_, settings_.LANGUAGE, this);
    ListView1->setModel(model_);
    ListView1->setItemDelegate(new RomListDelegate(ListView1));
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setShowGrid(false);
    ListView1->setWordWrap(false);
    ListView1->setCornerButtonEnabled(false);
    ListView1->setTabKeyNavigation(false);
    ListView1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ListView1->verticalHeader()->hide();
    // Fixed row heights keep a list of 65,536 games as quick as a short one.
    ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < kRomColumnCount; ++column) {
        header_->resizeSection(column, kRomColumnDesignWidths[static_cast<size_t>(column)]);
    }
    page_layout->addWidget(ListView1, 1);

    Panel1 = new QWidget(TabSheet1);
    Panel1->setObjectName("Panel1");
    auto* bottom = new QHBoxLayout(Panel1);
    bottom->setContentsMargins(0, 0, 0, 0);
    auto* show_label = new QLabel(QStringLiteral("Show"), Panel1);
    ComboBox3 = new QComboBox(Panel1);
    ComboBox3->setObjectName("ComboBox3");
    ComboBox3->setAccessibleName(QStringLiteral("Show"));
    ComboBox3->addItems({QStringLiteral("All Sets"), QStringLiteral("Available Sets Only"),
                         QStringLiteral("Bad/Missing Sets Only")});
    show_label->setBuddy(ComboBox3);
    bottom->addWidget(show_label);
    bottom->addWidget(ComboBox3);
    bottom->addStretch(1);
    btnOptions = Button("btnOptions", QStringLiteral("&Options..."), Panel1);
    btnRescan = Button("btnRescan", QStringLiteral("&Rescan"), Panel1);
    btnAudit = Button("btnAudit", QStringLiteral("&Audit..."), Panel1);
    btnOK = Button("btnOK", QStringLiteral("OK"), Panel1);
    btnOK->setDefault(true);
    btnOK->setEnabled(false);
    btnCancel = Button("btnCancel", QStringLiteral("Cancel"), Panel1);
    for (QPushButton* button : {btnOptions, btnRescan, btnAudit, btnOK, btnCancel}) {
        bottom->addWidget(button);
    }
    page_layout->addWidget(Panel1);

    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) {
                // A row losing its selection changes nothing.
                if (selected.isEmpty()) return;
                ListView1SelectItem(selected.indexes().first().row());
            });
    connect(ListView1, &QAbstractItemView::doubleClicked, this, &TForm3::ListView1DblClick);
    connect(header_, &QHeaderView::sectionClicked, this, &TForm3::ListView1ColumnClick);
    connect(ComboBox1, &QComboBox::activated, this, &TForm3::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, &TForm3::ComboBox2Change);
    connect(ComboBox3, &QComboBox::activated, this, &TForm3::ComboBox3Change);
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) {
        // A wheel turn gives the focus first, so the box's index is remembered
        // before the turn changes it.
        box->setFocusPolicy(Qt::WheelFocus);
        box->installEventFilter(this);
    }
    connect(btnOK, &QPushButton::clicked, this, &TForm3::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TForm3::btnCancelClick);
    connect(btnOptions, &QPushButton::clicked, this, &TForm3::btnOptionsClick);
    connect(btnRescan, &QPushButton::clicked, this, &TForm3::btnRescanClick);
    connect(btnAudit, &QPushButton::clicked, this, &TForm3::btnAuditClick);
    return TabSheet1;
}

void TForm3::FormCreate() {
    // 1.
    header_->SetSortArrow(-1, true);
    // 2.
    setWindowTitle(
        QString::fromStdString("ArcSnd " + program_.engine->InfoStr(ARCSND_TEXT_VERSION, 0)));
    // 3.
    ProgressBar1->setRange(0, catalogue_.GameCount());
    StatusBar1Resize();
    // 4.
    ApplyListFont();
    // 5. An index outside the three items selects none.
    ComboBox3->setCurrentIndex(settings_.ROM_CONDITION);
    // 6.
    const QScreen* monitor = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize monitor_size = monitor ? monitor->geometry().size() : QSize();
    ScreenRect bounds = InitialBrowserBounds(settings_, monitor_size.width(), monitor_size.height(),
                                             width(), height());
    // Values from an edited file: a window larger than the whole desktop could
    // not be shown, and edges past the widget limits would overflow.
    const QSize desktop = monitor ? monitor->virtualGeometry().size() : QSize();
    if (!desktop.isEmpty()) {
        bounds.w = std::min(bounds.w, std::max(desktop.width(), kDesignWidth));
        bounds.h = std::min(bounds.h, std::max(desktop.height(), kDesignHeight));
    }
    bounds.x = std::clamp(bounds.x, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    bounds.y = std::clamp(bounds.y, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    move(bounds.x, bounds.y);
    resize(bounds.w, bounds.h);
    // 7, 8.
    ApplyColumnSettings();
    // 9.
    FillManufacturerBox();
    // 10.
    SelectSystemItem();
    // 11.
    ReadRomStatuses();
    // 12.
    const SortArrow arrow = ArrowFromHistory(settings_.SORT_HISTORY);
    header_->SetSortArrow(arrow.column, arrow.ascending);
    // 13.
    UpdateListView();
    // 14.
    lblTotal->setNum(catalogue_.GameCount());
    lblAvailable->setNum(catalogue_.AvailableCount);
    // 15.
    const auto& rows = model_->DisplayList();
    for (size_t row = 0; row < rows.size(); ++row) {
        if (catalogue_.games[static_cast<size_t>(rows[row])].Zip == settings_.SELECT) {
            SelectRow(static_cast<int32_t>(row));
            break;
        }
    }
}

void TForm3::ApplyListFont() {
    QFont font = settings_.LANGUAGE == Language::JP ? QFont(QStringLiteral("MS PGothic"), 9)
                                                    : QFont(QStringLiteral("Tahoma"), 8);
    ListView1->setFont(font);
    header_->setFont(font);
    ListView1->verticalHeader()->setMinimumSectionSize(1);
    ListView1->verticalHeader()->setDefaultSectionSize(RomListRowHeight(font));
}

void TForm3::ApplyColumnSettings() {
    if (const auto widths = ParseColumnWidths(settings_.RB_COLUMN_WIDTHS)) SetColumnWidths(*widths);
    if (const auto order = ParseColumnOrder(settings_.RB_COLUMN_ORDER)) SetColumnOrder(*order);
}

void TForm3::SetColumnWidths(const RomColumnValues& widths) {
    for (int column = 0; column < kRomColumnCount; ++column) {
        header_->resizeSection(column, widths[static_cast<size_t>(column)]);
    }
}

void TForm3::SetColumnOrder(const RomColumnValues& order) {
    for (int position = 0; position < kRomColumnCount; ++position) {
        const int column = order[static_cast<size_t>(position)];
        header_->moveSection(header_->visualIndex(column), position);
    }
}

void TForm3::FillManufacturerBox() {
    ComboBox1->clear();
    ComboBox1->addItem(QString::fromLatin1(kNoFilter), QByteArray(kNoFilter));
    for (const std::string& maker : ManufacturerItems(catalogue_, settings_.LANGUAGE)) {
        ComboBox1->addItem(DecodeText(maker, settings_.LANGUAGE), QByteArray::fromStdString(maker));
    }
    int selected = ComboBox1->findData(QByteArray::fromStdString(settings_.QUERY1));
    if (selected < 0) selected = 0;
    ComboBox1->setCurrentIndex(selected);
    if (selected == 0) settings_.QUERY1 = kNoFilter;
}

void TForm3::SelectSystemItem() {
    const std::vector<std::string>& items = SystemItems();
    const auto found = std::find(items.begin(), items.end(), settings_.QUERY2);
    if (found == items.end()) {
        // The unknown text keeps filtering; the box shows no item.
        ComboBox2->setCurrentIndex(-1);
        return;
    }
    const int selected = static_cast<int>(found - items.begin());
    ComboBox2->setCurrentIndex(selected);
    if (selected == 0) settings_.QUERY2 = kNoFilter;
}

void TForm3::EnsureSortKeys() {
    if (sort_keys_.GameCount() == catalogue_.games.size() && !catalogue_.games.empty()) return;
    sort_keys_ = BuildRomSortKeys(catalogue_, settings_.LANGUAGE);
}

void TForm3::UpdateListView() {
    // 1.
    std::string remembered_zip;
    bool remembered = false;
    const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
    if (!selected.isEmpty()) {
        if (const TROMList* game = model_->GameAt(selected.first().row())) {
            remembered_zip = game->Zip;
            remembered = true;
        }
    }
    // 2, 3.
    EnsureSortKeys();
    std::vector<int32_t> games = FilterGames(catalogue_, FilterFromSettings(settings_));
    SortGames(games, catalogue_, sort_keys_, settings_.SORT_HISTORY);
    // 4.
    model_->SetDisplayList(std::move(games));
    // 5.
    const auto& rows = model_->DisplayList();
    if (rows.empty()) {
        ShowNoRows();
    } else {
        int32_t row = 0;
        if (remembered) {
            for (size_t i = 0; i < rows.size(); ++i) {
                if (catalogue_.games[static_cast<size_t>(rows[i])].Zip == remembered_zip) {
                    row = static_cast<int32_t>(i);
                }
            }
        }
        SelectRow(row);
    }
    // 6.
    lblDisplayed->setNum(static_cast<int>(rows.size()));
}

void TForm3::Update_list_box2() {
    model_->AllRowsChanged();
    const TROMList* game = model_->GameAt(FocusRow());
    btnOK->setEnabled(game && game->Status == RomStatus::OK);
    lblAvailable->setNum(catalogue_.AvailableCount);
}

void TForm3::RepaintRow(int32_t row) { model_->RowChanged(row); }

void TForm3::SetScanRunning(bool running) {
    scan_running_ = running;
    btnRescan->setEnabled(!running);
    btnOptions->setEnabled(!running);
    btnAudit->setEnabled(!running && model_->rowCount() > 0);
    if (running) btnOK->setEnabled(false);
}

void TForm3::SelectRow(int32_t row) {
    const QModelIndex index = model_->index(row, 0);
    ListView1->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ScrollRowIntoView(row);
}

void TForm3::ScrollRowIntoView(int32_t row) {
    // Partly visible is enough; the columns do not move sideways.
    QScrollBar* sideways = ListView1->horizontalScrollBar();
    const int sideways_value = sideways->value();
    ListView1->scrollTo(model_->index(row, 0), QAbstractItemView::EnsureVisible);
    sideways->setValue(sideways_value);
}

void TForm3::ShowNoRows() {
    popRomInfo->setText(QStringLiteral("&Audit ..."));
    btnOK->setEnabled(false);
    popRomInfo->setEnabled(false);
    btnAudit->setEnabled(false);
    selected_zip_.clear();
}

int32_t TForm3::FocusRow() const {
    const QModelIndex current = ListView1->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TForm3::StoreWindowSettings(SettingsWindowValues& values) const {
    values.load_x = x();
    values.load_y = y();
    values.load_w = width();
    values.load_h = height();
    values.select = selected_zip_;
    RomColumnValues widths{};
    RomColumnValues order{};
    for (int i = 0; i < kRomColumnCount; ++i) {
        widths[static_cast<size_t>(i)] = header_->sectionSize(i);
        order[static_cast<size_t>(i)] = header_->logicalIndex(i);
    }
    values.column_widths = JoinColumnValues(widths);
    values.column_order = JoinColumnValues(order);
}

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TForm3::FormShow() {
    const QWidget* player = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* player_monitor = player ? player->screen() : nullptr;
    if (!player_monitor) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        player_monitor = screens.isEmpty() ? nullptr : screens.first();
    }
    // A window whose centre lies on no monitor counts as being elsewhere.
    const QScreen* own_monitor = QGuiApplication::screenAt(frameGeometry().center());
    if (player_monitor && own_monitor != player_monitor) {
        const QRect monitor = player_monitor->geometry();
        const QRect work_area = player_monitor->availableGeometry();
        const WindowPosition position = CentreOnMonitor(
            ScreenRect{monitor.x(), monitor.y(), monitor.width(), monitor.height()},
            ScreenRect{work_area.x(), work_area.y(), work_area.width(), work_area.height()},
            frameGeometry().width(), frameGeometry().height());
        move(position.x, position.y);
    }
    if (PageControl1->currentWidget() == TabSheet1) {
        ListView1->setFocus();
        const QModelIndex current = ListView1->currentIndex();
        if (current.isValid()) ScrollRowIntoView(current.row());
    }
}

void TForm3::reject() { btnCancelClick(); }

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == ComboBox1) ComboBox1Enter();
        if (watched == ComboBox2) ComboBox2Enter();
        if (watched == ComboBox3) ComboBox3Enter();
    } else if (watched == StatusBar1 && event->type() == QEvent::Resize) {
        StatusBar1Resize();
    }
    return QDialog::eventFilter(watched, event);
}

void TForm3::ListView1SelectItem(int32_t row) {
    const TROMList* game = model_->GameAt(row);
    if (!game) return;
    popRomInfo->setText(QStringLiteral("&Audit ") + MenuText(game->Zip, settings_.LANGUAGE) +
                        QStringLiteral("..."));
    if (scan_running_) return;
    btnOK->setEnabled(game->Status == RomStatus::OK);
    popRomInfo->setEnabled(true);
    btnAudit->setEnabled(true);
    selected_zip_ = game->Zip;
}

void TForm3::ListView1DblClick() {
    if (scan_running_) return;
    const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
    if (selected.isEmpty()) return;
    const TROMList* game = model_->GameAt(selected.first().row());
    if (!game || game->Status != RomStatus::OK) return;
    program_.state.GameIndex = game->Index;
    accept();
}

void TForm3::ListView1ColumnClick(int column) {
    SortArrow arrow{header_->SortedColumn(), header_->Ascending()};
    ClickColumn(column, arrow, settings_.SORT_HISTORY);
    header_->SetSortArrow(arrow.column, arrow.ascending);
    UpdateListView();
}

void TForm3::ComboBox1Change(int index) {
    if (index == filter_box_index_) return;
    settings_.QUERY1 = ComboBox1->itemData(index).toByteArray().toStdString();
    UpdateListView();
    filter_box_index_ = index;
}

void TForm3::ComboBox1Enter() { filter_box_index_ = ComboBox1->currentIndex(); }

void TForm3::ComboBox2Change(int index) {
    if (index == filter_box_index_) return;
    settings_.QUERY2 = ComboBox2->itemText(index).toStdString();
    UpdateListView();
    filter_box_index_ = index;
}

void TForm3::ComboBox2Enter() { filter_box_index_ = ComboBox2->currentIndex(); }

void TForm3::ComboBox3Change(int index) {
    settings_.ROM_CONDITION = index;
    UpdateListView();
}

void TForm3::ComboBox3Enter() { filter_box_index_ = ComboBox3->currentIndex(); }

void TForm3::btnOKClick() {
    const TROMList* game = model_->GameAt(FocusRow());
    program_.state.GameIndex = game ? game->Index : -1;
    accept();
}

void TForm3::btnCancelClick() {
    program_.state.GameIndex = -1;
    if (scan_running_) {
        StopRescan();
        return;
    }
    QDialog::reject();
}

void TForm3::btnOptionsClick() {
    if (scan_running_) return;
    if (OpenOptions) {
        OpenOptions();
        return;
    }
    QWidget* owner = parentWidget();
    if (!owner) return;
    if (auto* options = owner->findChild<TForm4*>(QString(), Qt::FindDirectChildrenOnly)) {
        options->exec();
    }
}

void TForm3::ResetSearchCondition1Click() {
    const bool filtered = ComboBox1->currentIndex() != 0 || ComboBox2->currentIndex() != 0;
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    settings_.QUERY1 = ComboBox1->itemText(0).toStdString();
    settings_.QUERY2 = ComboBox2->itemText(0).toStdString();
    if (filtered) UpdateListView();
    filter_box_index_ = 0;
}

void TForm3::Resetwindowandlistviewarrangement1Click() {
    resize(kDesignWidth, kDesignHeight);
    SetColumnOrder(kRomColumnDesignOrder);
    SetColumnWidths(kRomColumnDesignWidths);
}

void TForm3::StatusBar1Resize() {
    const int height = StatusBar1->height();
    const int others = kStatusPanel1Width + kStatusPanel2Width + kSizeGripPanelWidth;
    status_panel3_width_ = std::max(0, StatusBar1->width() - others);
    StatusPanel1->setGeometry(0, 0, kStatusPanel1Width, height);
    StatusPanel2->setGeometry(kStatusPanel1Width, 0, kStatusPanel2Width, height);
    SizeGripPanel->setGeometry(kStatusPanel1Width + kStatusPanel2Width + status_panel3_width_, 0,
                               kSizeGripPanelWidth, height);
    ProgressBar1->setGeometry(kProgressBarLeft, kProgressBarTop,
                              std::max(0, status_panel3_width_ - 2), height - 2 * kProgressBarTop);
}
