// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_browser_window.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSizeGrip>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "catalogue/browser_status.h"
#include "catalogue/rom_browser_placement.h"
#include "catalogue/rom_list_delegate.h"
#include "catalogue/rom_list_filter.h"
#include "catalogue/rom_list_header.h"
#include "catalogue/rom_list_model.h"
#include "catalogue/search_words.h"
#include "platform/text_codec.h"

namespace {

// The caption a count's accessible text begins with.
constexpr char kCountCaption[] = "count_caption";

constexpr int kDesignWidth = 775;
constexpr int kDesignHeight = 549;
constexpr int kTabWidth = 120;
constexpr int kStatusBarHeight = 20;
constexpr int kScanStatusWidth = 150;
constexpr int kAuditStatusWidth = 90;
constexpr int kSizeGripPanelWidth = 18;
constexpr int kProgressBarLeft = 242;
constexpr int kProgressBarTop = 2;

class FixedWidthTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override {
        // A large desktop font widens a tab rather than cutting its text.
        QSize size = QTabBar::tabSizeHint(index);
        size.setWidth(std::max(kTabWidth, size.width()));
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
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty(kCountCaption, accessible_name);
    ShowCount(label, 0);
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

// The number shows alone; a screen reader reads it with its caption, since an
// accessible name of its own would hide the label's text.
void ShowCount(QLabel* label, int count) {
    label->setNum(count);
    label->setAccessibleName(QString::fromStdString(
        CountAccessibleText(label->property(kCountCaption).toString().toStdString(), count)));
}

RomBrowserWindow::RomBrowserWindow(Program& program, QWidget* owner, ListBuild list_build)
    : QDialog(owner),
      program_(program),
      settings_(program.settings),
      catalogue_(program.catalogue) {
    setObjectName("RomBrowserWindow");
    CreateControls();
    Initialize();
    if (list_build == ListBuild::AtCreation) EnsureListBuilt();
}

// Statuses never read are not the library's: the cache on disk stays as it is.
RomBrowserWindow::~RomBrowserWindow() {
    if (catalogue_read_) WriteRomStatusCache();
}

void RomBrowserWindow::CreateControls() {
    resize(kDesignWidth, kDesignHeight);
    setMinimumSize(670, 300);
    setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(2);

    page_tabs_ = new FixedWidthTabWidget(this);
    page_tabs_->setObjectName("page_tabs_");
    page_tabs_->addTab(CreateBrowserPage(), QStringLiteral("ROM Browser "));
    auto* album_page = new QWidget(page_tabs_);
    album_page->setObjectName("album_editor_page_");
    auto* album_layout = new QVBoxLayout(album_page);
    auto* planned = new QLabel(QStringLiteral("Planned construction site"), album_page);
    QFont bold = planned->font();
    bold.setBold(true);
    planned->setFont(bold);
    QPalette grey = planned->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    planned->setPalette(grey);
    album_layout->addWidget(planned, 0, Qt::AlignCenter);
    page_tabs_->addTab(album_page, QStringLiteral("Album Editor "));
    page_tabs_->setTabEnabled(1, false);
    layout->addWidget(page_tabs_, 1);

    status_bar_ = new QWidget(this);
    status_bar_->setObjectName("status_bar_");
    status_bar_->setFixedHeight(kStatusBarHeight);
    scan_status_label_ = new QLabel(status_bar_);
    scan_status_label_->setObjectName("scan_status_label_");
    scan_status_label_->setAccessibleName(QStringLiteral("Rescan progress"));
    scan_status_label_->setAlignment(Qt::AlignCenter);
    scan_status_label_->setFrameShape(QFrame::Panel);
    scan_status_label_->setFrameShadow(QFrame::Sunken);
    audit_status_label_ = new QLabel(status_bar_);
    audit_status_label_->setObjectName("audit_status_label_");
    audit_status_label_->setAccessibleName(QStringLiteral("Set being audited"));
    audit_status_label_->setAlignment(Qt::AlignCenter);
    audit_status_label_->setFrameShape(QFrame::Panel);
    audit_status_label_->setFrameShadow(QFrame::Sunken);
    SizeGripPanel = new QSizeGrip(status_bar_);
    SizeGripPanel->setObjectName("SizeGripPanel");
    progress_bar_ = new QProgressBar(status_bar_);
    progress_bar_->setObjectName("progress_bar_");
    progress_bar_->setAccessibleName(QStringLiteral("Rescan progress bar"));
    progress_bar_->setTextVisible(false);
    progress_bar_->setRange(0, ProgressMaximum(0));
    progress_bar_->setValue(0);
    status_bar_->installEventFilter(this);
    layout->addWidget(status_bar_);

    game_menu_ = new QMenu(this);
    game_menu_->setObjectName("game_menu_");
    audit_action_ = game_menu_->addAction(QStringLiteral("&Audit ROM"));
    audit_action_->setObjectName("audit_action_");
    favorites_action_ = game_menu_->addAction(QStringLiteral("Add to &Favorites"));
    favorites_action_->setObjectName("AddtoFavorites1");
    favorites_action_->setEnabled(false);
    connect(audit_action_, &QAction::triggered, this, &RomBrowserWindow::AuditFocusRow);
    game_menu_->addSeparator();
    save_report_action_ = game_menu_->addAction(QStringLiteral("Save &report..."));
    save_report_action_->setObjectName("save_report_action_");
    save_fixdat_action_ = game_menu_->addAction(QStringLiteral("Save fi&xdat..."));
    save_fixdat_action_->setObjectName("save_fixdat_action_");
    connect(save_report_action_, &QAction::triggered, this, &RomBrowserWindow::SaveAuditReport);
    connect(save_fixdat_action_, &QAction::triggered, this, &RomBrowserWindow::SaveFixdat);

    filter_menu_ = new QMenu(this);
    filter_menu_->setObjectName("filter_menu_");
    QAction* reset_search = filter_menu_->addAction(QStringLiteral("Reset &search conditions"));
    reset_search->setObjectName("reset_filters_action");
    connect(reset_search, &QAction::triggered, this, &RomBrowserWindow::ResetFilters);

    layout_menu_ = new QMenu(this);
    layout_menu_->setObjectName("layout_menu_");
    QAction* reset_arrangement =
        layout_menu_->addAction(QStringLiteral("Reset listview arrangement"));
    reset_arrangement->setObjectName("reset_layout_action");
    connect(reset_arrangement, &QAction::triggered, this, &RomBrowserWindow::ResetLayout);

    for (QWidget* area : {browser_page_, bottom_bar_}) {
        area->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(area, &QWidget::customContextMenuRequested, this,
                [this, area](const QPoint& pos) { layout_menu_->popup(area->mapToGlobal(pos)); });
    }
    for (QComboBox* box : {maker_filter_, system_filter_}) {
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QWidget::customContextMenuRequested, this,
                [this, box](const QPoint& pos) { filter_menu_->popup(box->mapToGlobal(pos)); });
    }
    game_table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(game_table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (scan_running_) return;
        game_menu_->popup(game_table_->viewport()->mapToGlobal(pos));
    });
}

QWidget* RomBrowserWindow::CreateBrowserPage() {
    browser_page_ = new QWidget;
    browser_page_->setObjectName("browser_page_");
    auto* page_layout = new QVBoxLayout(browser_page_);
    page_layout->setContentsMargins(4, 4, 4, 4);

    auto* top_line = new QHBoxLayout;
    const auto add_count = [&](const QString& caption, QLabel* count) {
        auto* label = new QLabel(caption, browser_page_);
        label->setBuddy(count);
        top_line->addWidget(label);
        top_line->addWidget(count);
    };
    total_label_ = CountLabel("total_label_", QStringLiteral("Total"), browser_page_);
    available_label_ = CountLabel("available_label_", QStringLiteral("Available"), browser_page_);
    displayed_label_ = CountLabel("displayed_label_", QStringLiteral("Displayed"), browser_page_);
    add_count(QStringLiteral("Total:"), total_label_);
    add_count(QStringLiteral("Available:"), available_label_);
    add_count(QStringLiteral("Displayed:"), displayed_label_);
    top_line->addStretch(1);
    search_field_ = new QLineEdit(browser_page_);
    search_field_->setObjectName("search_field_");
    search_field_->setAccessibleName(QStringLiteral("Search"));
    search_field_->setPlaceholderText(QStringLiteral("Search (Ctrl+F)"));
    search_field_->setClearButtonEnabled(true);
    search_field_->setMinimumWidth(120);
    search_field_->installEventFilter(this);
    top_line->addWidget(search_field_, 1);
    maker_filter_ = new QComboBox(browser_page_);
    maker_filter_->setObjectName("maker_filter_");
    maker_filter_->setAccessibleName(QStringLiteral("Manufacturer"));
    system_filter_ = new QComboBox(browser_page_);
    system_filter_->setObjectName("system_filter_");
    system_filter_->setAccessibleName(QStringLiteral("System"));
    for (const std::string& item : SystemItems()) {
        system_filter_->addItem(QString::fromStdString(item));
    }
    for (QComboBox* box : {maker_filter_, system_filter_}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(18);
        top_line->addWidget(box);
    }
    page_layout->addLayout(top_line);

    game_table_ = new QTableView(browser_page_);
    game_table_->setObjectName("game_table_");
    game_table_->setAccessibleName(QStringLiteral("ROM sets"));
    header_ = new RomListHeader(game_table_);
    header_->setObjectName("game_table_header");
    game_table_->setHorizontalHeader(header_);
    model_ = new RomListModel(catalogue_, settings_.LANGUAGE, this);
    game_table_->setModel(model_);
    game_table_->setItemDelegate(new RomListDelegate(game_table_));
    game_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    game_table_->setSelectionMode(QAbstractItemView::SingleSelection);
    game_table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    game_table_->setShowGrid(false);
    game_table_->setWordWrap(false);
    game_table_->setCornerButtonEnabled(false);
    game_table_->setTabKeyNavigation(false);
    game_table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    game_table_->verticalHeader()->hide();
    // Fixed row heights keep a list of 65,536 games as quick as a short one.
    game_table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < kRomColumnCount; ++column) {
        header_->resizeSection(column, kRomColumnDesignWidths[static_cast<size_t>(column)]);
    }
    page_layout->addWidget(game_table_, 1);

    bottom_bar_ = new QWidget(browser_page_);
    bottom_bar_->setObjectName("bottom_bar_");
    auto* bottom = new QHBoxLayout(bottom_bar_);
    bottom->setContentsMargins(0, 0, 0, 0);
    auto* show_label = new QLabel(QStringLiteral("Show"), bottom_bar_);
    condition_filter_ = new QComboBox(bottom_bar_);
    condition_filter_->setObjectName("condition_filter_");
    condition_filter_->setAccessibleName(QStringLiteral("Show"));
    condition_filter_->addItems({QStringLiteral("All Sets"), QStringLiteral("Available Sets Only"),
                                 QStringLiteral("Bad/Missing Sets Only")});
    show_label->setBuddy(condition_filter_);
    bottom->addWidget(show_label);
    bottom->addWidget(condition_filter_);
    bottom->addStretch(1);
    options_button_ = Button("options_button_", QStringLiteral("&Options..."), bottom_bar_);
    rescan_button_ = Button("rescan_button_", QStringLiteral("&Rescan"), bottom_bar_);
    audit_button_ = Button("audit_button_", QStringLiteral("&Audit..."), bottom_bar_);
    ok_button_ = Button("ok_button_", QStringLiteral("OK"), bottom_bar_);
    ok_button_->setDefault(true);
    ok_button_->setEnabled(false);
    cancel_button_ = Button("cancel_button_", QStringLiteral("Cancel"), bottom_bar_);
    for (QPushButton* button :
         {options_button_, rescan_button_, audit_button_, ok_button_, cancel_button_}) {
        bottom->addWidget(button);
    }
    page_layout->addWidget(bottom_bar_);

    connect(game_table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) {
                // A row losing its selection changes nothing.
                if (selected.isEmpty()) return;
                ShowSelectedGame(selected.indexes().first().row());
            });
    connect(game_table_, &QAbstractItemView::doubleClicked, this,
            &RomBrowserWindow::ChooseDoubleClickedGame);
    connect(header_, &QHeaderView::sectionClicked, this, &RomBrowserWindow::SortByColumn);
    connect(maker_filter_, &QComboBox::activated, this, &RomBrowserWindow::FilterByMaker);
    connect(system_filter_, &QComboBox::activated, this, &RomBrowserWindow::FilterBySystem);
    connect(condition_filter_, &QComboBox::activated, this, &RomBrowserWindow::FilterByCondition);
    for (QComboBox* box : {maker_filter_, system_filter_, condition_filter_}) {
        // A wheel turn gives the focus first, so the box's index is remembered
        // before the turn changes it.
        box->setFocusPolicy(Qt::WheelFocus);
        box->installEventFilter(this);
    }
    connect(search_field_, &QLineEdit::textChanged, this, &RomBrowserWindow::SearchFor);
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, &RomBrowserWindow::FocusSearchField);
    connect(ok_button_, &QPushButton::clicked, this, &RomBrowserWindow::ChooseFocusedGame);
    connect(cancel_button_, &QPushButton::clicked, this, &RomBrowserWindow::CancelOrStopRescan);
    connect(options_button_, &QPushButton::clicked, this, &RomBrowserWindow::ShowOptions);
    ConnectRescanButton();
    connect(audit_button_, &QPushButton::clicked, this, &RomBrowserWindow::AuditFocusRow);
    return browser_page_;
}

void RomBrowserWindow::Initialize() {
    header_->SetSortArrow(-1, true);
    LayOutStatusBar();
    ApplyListFont();
    // An index outside the three items selects none.
    condition_filter_->setCurrentIndex(settings_.ROM_CONDITION);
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
}

void RomBrowserWindow::ShowEngineVersion() {
    setWindowTitle(
        QString::fromStdString("ArcSnd " + program_.engine->InfoStr(ARCSND_TEXT_VERSION, 0)));
}

void RomBrowserWindow::ReadCatalogue() {
    if (catalogue_read_) return;
    catalogue_read_ = true;
    ShowEngineVersion();
    progress_bar_->setRange(0, ProgressMaximum(catalogue_.GameCount()));
    ReadRomStatuses();
}

// The filter boxes, the sorted rows and the saved selection: the costly part
// with a large catalogue, so the program does it once its player window shows.
void RomBrowserWindow::EnsureListBuilt() {
    if (list_built_) return;
    ReadCatalogue();
    list_built_ = true;
    FillManufacturerBox();
    SelectSystemItem();
    const SortArrow arrow = ArrowFromHistory(settings_.SORT_HISTORY);
    header_->SetSortArrow(arrow.column, arrow.ascending);
    UpdateListView();
    ShowCount(total_label_, catalogue_.GameCount());
    ShowCount(available_label_, catalogue_.AvailableCount);
    const auto& rows = model_->DisplayList();
    for (size_t row = 0; row < rows.size(); ++row) {
        if (catalogue_.games[static_cast<size_t>(rows[row])].Zip == settings_.SELECT) {
            SelectRow(static_cast<int32_t>(row));
            break;
        }
    }
}

void RomBrowserWindow::ApplyListFont() {
    QFont font = settings_.LANGUAGE == Language::JP ? QFont(QStringLiteral("MS PGothic"), 9)
                                                    : QFont(QStringLiteral("Tahoma"), 8);
    game_table_->setFont(font);
    header_->setFont(font);
    game_table_->verticalHeader()->setMinimumSectionSize(1);
    game_table_->verticalHeader()->setDefaultSectionSize(RomListRowHeight(font));
}

void RomBrowserWindow::ApplyColumnSettings() {
    if (const auto widths = ParseColumnWidths(settings_.RB_COLUMN_WIDTHS)) SetColumnWidths(*widths);
    if (const auto order = ParseColumnOrder(settings_.RB_COLUMN_ORDER)) SetColumnOrder(*order);
}

void RomBrowserWindow::SetColumnWidths(const RomColumnValues& widths) {
    for (int column = 0; column < kRomColumnCount; ++column) {
        header_->resizeSection(column, widths[static_cast<size_t>(column)]);
    }
}

void RomBrowserWindow::SetColumnOrder(const RomColumnValues& order) {
    for (int position = 0; position < kRomColumnCount; ++position) {
        const int column = order[static_cast<size_t>(position)];
        header_->moveSection(header_->visualIndex(column), position);
    }
}

void RomBrowserWindow::FillManufacturerBox() {
    maker_filter_->clear();
    maker_filter_->addItem(QString::fromLatin1(kNoFilter), QByteArray(kNoFilter));
    for (const std::string& maker : ManufacturerItems(catalogue_, settings_.LANGUAGE)) {
        maker_filter_->addItem(DecodeText(maker, settings_.LANGUAGE),
                               QByteArray::fromStdString(maker));
    }
    int selected = maker_filter_->findData(QByteArray::fromStdString(settings_.QUERY1));
    if (selected < 0) selected = 0;
    maker_filter_->setCurrentIndex(selected);
    if (selected == 0) settings_.QUERY1 = kNoFilter;
}

void RomBrowserWindow::SelectSystemItem() {
    const std::vector<std::string>& items = SystemItems();
    const auto found = std::find(items.begin(), items.end(), settings_.QUERY2);
    if (found == items.end()) {
        // The unknown text keeps filtering; the box shows no item.
        system_filter_->setCurrentIndex(-1);
        return;
    }
    const int selected = static_cast<int>(found - items.begin());
    system_filter_->setCurrentIndex(selected);
    if (selected == 0) settings_.QUERY2 = kNoFilter;
}

void RomBrowserWindow::EnsureSortKeys() {
    if (sort_keys_.GameCount() == catalogue_.games.size() && !catalogue_.games.empty()) return;
    sort_keys_ = BuildRomSortKeys(catalogue_, settings_.LANGUAGE);
}

GameSearch RomBrowserWindow::CurrentSearch() {
    if (search_words_.empty()) return GameSearch{};
    if (!search_index_ || search_index_->GameCount() != catalogue_.games.size()) {
        search_index_ = std::make_unique<GameSearchIndex>(catalogue_, settings_.LANGUAGE);
    }
    return GameSearch{search_index_.get(), search_words_};
}

void RomBrowserWindow::UpdateListView() {
    std::string remembered_zip;
    bool remembered = false;
    const QModelIndexList selected = game_table_->selectionModel()->selectedRows();
    if (!selected.isEmpty()) {
        if (const GameRecord* game = model_->GameAt(selected.first().row())) {
            remembered_zip = game->Zip;
            remembered = true;
        }
    }
    // 2, 3.
    EnsureSortKeys();
    std::vector<int32_t> games =
        FilterGames(catalogue_, FilterFromSettings(settings_), CurrentSearch());
    SortGames(games, catalogue_, sort_keys_, settings_.SORT_HISTORY);
    model_->SetDisplayList(std::move(games));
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
    ShowCount(displayed_label_, static_cast<int>(rows.size()));
}

void RomBrowserWindow::RefreshRowsAndCounts() {
    model_->AllRowsChanged();
    const GameRecord* game = model_->GameAt(FocusRow());
    ok_button_->setEnabled(game && game->Status == RomStatus::OK);
    ShowCount(available_label_, catalogue_.AvailableCount);
}

void RomBrowserWindow::RepaintRow(int32_t row) { model_->RowChanged(row); }

void RomBrowserWindow::SetScanRunning(bool running) {
    scan_running_ = running;
    program_.state.RescanRunning = running;
    rescan_button_->setEnabled(!running);
    options_button_->setEnabled(!running);
    audit_button_->setEnabled(!running && model_->rowCount() > 0);
    if (running) ok_button_->setEnabled(false);
}

void RomBrowserWindow::SelectRow(int32_t row) {
    const QModelIndex index = model_->index(row, 0);
    game_table_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ScrollRowIntoView(row);
}

void RomBrowserWindow::ScrollRowIntoView(int32_t row) {
    // Partly visible is enough; the columns do not move sideways.
    QScrollBar* sideways = game_table_->horizontalScrollBar();
    const int sideways_value = sideways->value();
    game_table_->scrollTo(model_->index(row, 0), QAbstractItemView::EnsureVisible);
    sideways->setValue(sideways_value);
}

void RomBrowserWindow::ShowNoRows() {
    audit_action_->setText(QStringLiteral("&Audit ..."));
    ok_button_->setEnabled(false);
    audit_action_->setEnabled(false);
    audit_button_->setEnabled(false);
    selected_zip_.clear();
}

int32_t RomBrowserWindow::FocusRow() const {
    const QModelIndex current = game_table_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void RomBrowserWindow::StoreWindowSettings(SettingsWindowValues& values) {
    // Building the list settles the filter settings and the selection.
    EnsureListBuilt();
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

void RomBrowserWindow::showEvent(QShowEvent* event) {
    EnsureListBuilt();
    QDialog::showEvent(event);
    program_.state.RomBrowserShown = true;
    PlaceAndFocus();
}

// A minimise hides the window spontaneously; it is still open.
void RomBrowserWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) program_.state.RomBrowserShown = false;
}

void RomBrowserWindow::PlaceAndFocus() {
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
    if (page_tabs_->currentWidget() == browser_page_) {
        game_table_->setFocus();
        const QModelIndex current = game_table_->currentIndex();
        if (current.isValid()) ScrollRowIntoView(current.row());
    }
}

void RomBrowserWindow::reject() { CancelOrStopRescan(); }

bool RomBrowserWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == search_field_ && ClearSearchOnEscape(event)) return true;
    if (event->type() == QEvent::FocusIn) {
        if (watched == maker_filter_) RememberMakerFilter();
        if (watched == system_filter_) RememberSystemFilter();
        if (watched == condition_filter_) RememberConditionFilter();
    } else if (watched == status_bar_ && event->type() == QEvent::Resize) {
        LayOutStatusBar();
    }
    return QDialog::eventFilter(watched, event);
}

void RomBrowserWindow::ShowSelectedGame(int32_t row) {
    const GameRecord* game = model_->GameAt(row);
    if (!game) return;
    audit_action_->setText(QStringLiteral("&Audit ") + MenuText(game->Zip, settings_.LANGUAGE) +
                           QStringLiteral("..."));
    if (scan_running_) return;
    ok_button_->setEnabled(game->Status == RomStatus::OK);
    audit_action_->setEnabled(true);
    audit_button_->setEnabled(true);
    selected_zip_ = game->Zip;
}

void RomBrowserWindow::ChooseDoubleClickedGame() {
    if (scan_running_) return;
    const QModelIndexList selected = game_table_->selectionModel()->selectedRows();
    if (selected.isEmpty()) return;
    const GameRecord* game = model_->GameAt(selected.first().row());
    if (!game || game->Status != RomStatus::OK) return;
    program_.state.GameIndex = game->Index;
    accept();
}

void RomBrowserWindow::SortByColumn(int column) {
    SortArrow arrow{header_->SortedColumn(), header_->Ascending()};
    ClickColumn(column, arrow, settings_.SORT_HISTORY);
    header_->SetSortArrow(arrow.column, arrow.ascending);
    UpdateListView();
}

void RomBrowserWindow::FilterByMaker(int index) {
    if (index == filter_box_index_) return;
    settings_.QUERY1 = maker_filter_->itemData(index).toByteArray().toStdString();
    UpdateListView();
    filter_box_index_ = index;
}

void RomBrowserWindow::RememberMakerFilter() { filter_box_index_ = maker_filter_->currentIndex(); }

void RomBrowserWindow::FilterBySystem(int index) {
    if (index == filter_box_index_) return;
    settings_.QUERY2 = system_filter_->itemText(index).toStdString();
    UpdateListView();
    filter_box_index_ = index;
}

void RomBrowserWindow::RememberSystemFilter() {
    filter_box_index_ = system_filter_->currentIndex();
}

void RomBrowserWindow::FilterByCondition(int index) {
    settings_.ROM_CONDITION = index;
    UpdateListView();
}

void RomBrowserWindow::RememberConditionFilter() {
    filter_box_index_ = condition_filter_->currentIndex();
}

void RomBrowserWindow::ChooseFocusedGame() {
    const GameRecord* game = model_->GameAt(FocusRow());
    program_.state.GameIndex = game ? game->Index : -1;
    accept();
}

void RomBrowserWindow::CancelOrStopRescan() {
    program_.state.GameIndex = -1;
    if (scan_running_) {
        StopRescan();
        return;
    }
    QDialog::reject();
}

void RomBrowserWindow::ShowOptions() {
    if (scan_running_) return;
    emit optionsRequested();
}

void RomBrowserWindow::ResetFilters() {
    const bool filtered = maker_filter_->currentIndex() != 0 || system_filter_->currentIndex() != 0;
    maker_filter_->setCurrentIndex(0);
    system_filter_->setCurrentIndex(0);
    settings_.QUERY1 = maker_filter_->itemText(0).toStdString();
    settings_.QUERY2 = system_filter_->itemText(0).toStdString();
    if (filtered) UpdateListView();
    filter_box_index_ = 0;
}

void RomBrowserWindow::SearchFor(const QString& typed) {
    std::vector<QString> words = SearchWordsOf(typed);
    // A space more or less asks for the same games.
    if (words == search_words_) return;
    search_words_ = std::move(words);
    UpdateListView();
}

void RomBrowserWindow::FocusSearchField() {
    if (page_tabs_->currentWidget() != browser_page_) return;
    search_field_->setFocus(Qt::ShortcutFocusReason);
    search_field_->selectAll();
}

// Esc in a search field with text clears it and goes back to the list; in an
// empty one it cancels the window as anywhere else.
bool RomBrowserWindow::ClearSearchOnEscape(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
    if (search_field_->text().isEmpty()) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    search_field_->clear();
    game_table_->setFocus(Qt::OtherFocusReason);
    return true;
}

void RomBrowserWindow::ResetLayout() {
    resize(kDesignWidth, kDesignHeight);
    SetColumnOrder(kRomColumnDesignOrder);
    SetColumnWidths(kRomColumnDesignWidths);
}

void RomBrowserWindow::LayOutStatusBar() {
    const int height = status_bar_->height();
    const int others = kScanStatusWidth + kAuditStatusWidth + kSizeGripPanelWidth;
    progress_panel_width_ = std::max(0, status_bar_->width() - others);
    scan_status_label_->setGeometry(0, 0, kScanStatusWidth, height);
    audit_status_label_->setGeometry(kScanStatusWidth, 0, kAuditStatusWidth, height);
    SizeGripPanel->setGeometry(kScanStatusWidth + kAuditStatusWidth + progress_panel_width_, 0,
                               kSizeGripPanelWidth, height);
    progress_bar_->setGeometry(kProgressBarLeft, kProgressBarTop,
                               std::max(0, progress_panel_width_ - 2),
                               height - 2 * kProgressBarTop);
}
