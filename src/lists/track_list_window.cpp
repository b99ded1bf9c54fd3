// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/track_list_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QSizeGrip>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "lists/cached_text_label.h"
#include "lists/steady_label_box.h"
#include "lists/track_list_keys.h"
#include "lists/track_list_model.h"
#include "lists/track_list_rows.h"
#include "platform/message_boxes.h"
#include "platform/ticks.h"

namespace {

// The list control: rows come from the model and the delegate; letters never
// move the selection, a right-button press selects the row under the pointer.
class TrackListBox : public QListView {
public:
    using QListView::QListView;

    std::function<void()> on_double_click;

    void keyboardSearch(const QString&) override {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::RightButton) {
            QListView::mousePressEvent(event);
            return;
        }
        const QModelIndex row = indexAt(event->position().toPoint());
        if (row.isValid()) {
            setCurrentIndex(row);
        } else {
            clearSelection();
            setCurrentIndex(QModelIndex());
        }
        event->accept();
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QListView::mouseDoubleClickEvent(event);
        if (event->button() == Qt::LeftButton && on_double_click) on_double_click();
    }
};

}  // namespace

TrackListWindow::TrackListWindow(Program& program, QWidget* owner)
    : QWidget(owner, Qt::Tool), program_(program), owner_(owner) {
    Initialize();
}

TrackListWindow::~TrackListWindow() = default;

void TrackListWindow::Initialize() {
    setObjectName("TrackListWindow");
    setWindowTitle("Track List");
    CreateControls();
    const Settings& settings = program_.settings;
    // Never narrower or lower than the player window.
    if (owner_) setMinimumSize(owner_->size());
    // The width is taken as stored: the settings keep this window's own
    // width, so taking anything off here would shrink it at every start. The
    // place is the frame's top-left, as the player window's is, so that a
    // window manager's title bar goes below the player's frame, not over it.
    resize(settings.LIST_W, settings.LIST_H);
    move(settings.LIST_X, settings.LIST_Y);
    // 3., 4.
    ApplyListFont();
    // The size grip sits in the status strip's bottom-right corner.
    // The player writes gain_label_ once it is connected to this window; until
    // then it is written here from the same state.
    const PlayerState& state = program_.state;
    SetStatusText(QString::fromStdString(
        VolumeStatusText(state.Normalizing, state.NormalizationGain, state.ListFixedVolume)));
}

void TrackListWindow::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    list_frame_ = new QFrame(this);
    list_frame_->setObjectName("list_frame_");
    list_frame_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    list_frame_->setLineWidth(2);
    list_frame_->setAutoFillBackground(true);
    auto* panel_layout = new QVBoxLayout(list_frame_);
    panel_layout->setContentsMargins(2, 2, 2, 2);

    auto* list = new TrackListBox(list_frame_);
    list->on_double_click = [this] { PlayChosenRow(); };
    track_view_ = list;
    track_view_->setObjectName("track_view_");
    track_view_->setAccessibleName("Track list");
    track_view_->setFrameShape(QFrame::NoFrame);
    track_view_->setFocusPolicy(Qt::ClickFocus);
    track_view_->setAttribute(Qt::WA_InputMethodEnabled, false);
    track_view_->setSelectionMode(QAbstractItemView::SingleSelection);
    track_view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    track_view_->setUniformItemSizes(true);
    track_view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    track_view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    track_view_->setAutoFillBackground(true);
    model_ = new TrackListModel(program_.track_list, program_.state, program_.settings, this);
    delegate_ = new TrackListDelegate(this);
    track_view_->setModel(model_);
    track_view_->setItemDelegate(delegate_);
    track_view_->installEventFilter(this);
    panel_layout->addWidget(track_view_);
    CreateListMenu();
    layout->addWidget(list_frame_, 1);

    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(2, 1, 0, 0);
    strip->setSpacing(4);
    reload_button_ = new QToolButton(this);
    reload_button_->setObjectName("reload_button_");
    reload_button_->setAutoRaise(true);
    reload_button_->setFocusPolicy(Qt::NoFocus);
    reload_button_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    reload_button_->setToolTip("Reload track list");
    reload_button_->setAccessibleName("Reload track list");
    connect(reload_button_, &QToolButton::clicked, this, [this] { ReloadList(); });
    gain_label_ = new CachedTextLabel(this);
    gain_label_->setObjectName("gain_label_");
    gain_label_->setAccessibleName("Output level");
    clip_warning_label_ = new QLabel(this);
    clip_warning_label_->setObjectName("clip_warning_label_");
    clip_warning_label_->setAccessibleName("Clipping warning");
    clip_warning_label_->installEventFilter(this);
    size_grip_ = new QSizeGrip(this);
    size_grip_->setObjectName("size_grip_");
    size_grip_->setAccessibleName("Resize");
    strip->addWidget(reload_button_);
    // The widest level text: a gain of three digits.
    strip->addWidget(new SteadyLabelBox(gain_label_, "Normalization Gain: 888 %", this), 1);
    strip->addWidget(clip_warning_label_, 1);
    strip->addWidget(size_grip_, 0, Qt::AlignRight | Qt::AlignBottom);
    layout->addLayout(strip);

    SetListColors(ListColors{}.background, ListColors{}.text);
    SetFrameColor(QColor(0xA0, 0xA0, 0xA0));
}

void TrackListWindow::ApplyListFont() {
    const ListFont list_font = ListFontFor(program_.settings.LANGUAGE);
    QFont font(list_font.family);
    font.setPointSize(list_font.point_size);
    track_view_->setFont(font);
    const QFontMetrics metrics(font);
    row_height_px_ = metrics.height() + list_font.extra_row_px;
    digit_width_px_ = metrics.horizontalAdvance(QLatin1Char('0'));
    delegate_->SetMetrics(row_height_px_, digit_width_px_, list_font.top_aligned);
}

// LIST mirrors whether the window is shown, and stays on while the window is
// hidden for the tray.
void TrackListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    program_.settings.LIST = true;
    program_.state.TrackListShown = true;
}

// A minimise hides the window spontaneously; it is still open.
void TrackListWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) program_.state.TrackListShown = false;
}

void TrackListWindow::SetSizeGrip(QSizeGrip* grip) {
    grip->setObjectName("size_grip_");
    grip->setAccessibleName("Resize");
    delete layout()->replaceWidget(size_grip_, grip);
    delete size_grip_;
    size_grip_ = grip;
}

void TrackListWindow::ShowListError(const QString& message) {
    MessageBoxes::Show(this, "Wicket : Error", message, MessageBoxes::Icon::Error);
}

void TrackListWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    program_.settings.LIST = false;
}

int32_t TrackListWindow::TopRow() const {
    const QModelIndex top = track_view_->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void TrackListWindow::MakeVisible(int32_t row) {
    const int32_t rows = model_->rowCount();
    if (rows == 0 || row < 0 || row >= rows) return;
    const int32_t top = TopRow();
    const int32_t new_top =
        TopRowToShow(row, rows, top, VisibleRowCount(track_view_->height(), row_height_px_));
    if (new_top != top) {
        track_view_->scrollTo(model_->index(new_top), QAbstractItemView::PositionAtTop);
    }
}

void TrackListWindow::RefreshRows() { model_->Refresh(); }

void TrackListWindow::RepaintList() {
    model_->RowsChanged();
    track_view_->viewport()->update();
}

void TrackListWindow::SelectRow(int32_t row) {
    if (row < 0 || row >= model_->rowCount()) {
        track_view_->clearSelection();
        track_view_->setCurrentIndex(QModelIndex());
        return;
    }
    track_view_->setCurrentIndex(model_->index(row));
}

void TrackListWindow::CreateListMenu() {
    list_menu_ = new QMenu(this);
    list_menu_->setObjectName("list_menu_");
    export_action_ = list_menu_->addAction("&Export songs...");
    export_action_->setObjectName("export_action_");
    connect(export_action_, &QAction::triggered, this,
            [this] { emit exportRequested(SelectedRow()); });
    track_view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(track_view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Export is the menu's only item; it needs a loaded game and an
        // engine that renders.
        if (!ExportOffered()) return;
        list_menu_->popup(track_view_->viewport()->mapToGlobal(at));
    });
}

bool TrackListWindow::ExportOffered() const {
    return program_.state.GameLoaded && program_.engine->HasRender();
}

int32_t TrackListWindow::SelectedRow() const {
    const QModelIndexList selected = track_view_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TrackListWindow::FocusList() { track_view_->setFocus(); }

void TrackListWindow::PlayChosenRow() {
    PlayerState& state = program_.state;
    const int32_t row = RowToPlay(program_.track_list, state, SelectedRow());
    if (row < 0) return;
    state.ListPosition = row;
    state.CurrentSong = program_.track_list[static_cast<size_t>(row)].Song;
    emit songStartRequested(state.CurrentSong);
    RepaintList();
}

void TrackListWindow::SetStatusText(const QString& text) { gain_label_->setText(text); }

void TrackListWindow::ShowWaveClipped() { clip_warning_label_->setText("Wave Clipped"); }

void TrackListWindow::ClearWaveClipped() { clip_warning_label_->clear(); }

void TrackListWindow::SetListColors(const QColor& background, const QColor& font) {
    ListColors colors = delegate_->Colors();
    colors.background = background;
    colors.text = font;
    delegate_->SetColors(colors);
    QPalette palette = track_view_->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Text, font);
    track_view_->setPalette(palette);
    track_view_->viewport()->update();
}

void TrackListWindow::SetPlayingColor(const QColor& color) {
    ListColors colors = delegate_->Colors();
    colors.playing = color;
    delegate_->SetColors(colors);
    track_view_->viewport()->update();
}

void TrackListWindow::SetSelColor(const QColor& color) {
    ListColors colors = delegate_->Colors();
    colors.selection = color;
    delegate_->SetColors(colors);
    track_view_->viewport()->update();
}

void TrackListWindow::SetFrameColor(const QColor& color) {
    QPalette palette = list_frame_->palette();
    palette.setColor(QPalette::Window, color);
    list_frame_->setPalette(palette);
}

void TrackListWindow::SetMovingHandler(std::function<void(QRect&)> handler) {
    moving_handler_ = std::move(handler);
}

void TrackListWindow::ReloadList() {
    PlayerState& state = program_.state;
    if (!state.GameLoaded) return;
    const int32_t remembered_row = SelectedRow();
    const std::vector<GameRecord>& games = program_.catalogue.games;
    const bool known_game =
        state.GameIndex >= 0 && static_cast<size_t>(state.GameIndex) < games.size();
    const std::string zip = known_game ? games[static_cast<size_t>(state.GameIndex)].Zip : "";
    TrackListError error;
    state.ListLoaded = Load_List(zip, state, program_.track_list, &error);
    RefreshRows();
    // The playing row stays at its index; one past the end of a shorter list
    // would leave ListPosition pointing at no entry, so it becomes none.
    if (state.ListPosition >= static_cast<int32_t>(program_.track_list.size())) {
        state.ListPosition = -1;
    }
    if (error.fault != TrackListFault::None) {
        QWidget* box_owner = error.fault == TrackListFault::InvalidNumber && owner_ ? owner_ : this;
        MessageBoxes::Show(box_owner, "Wicket : Error", QString::fromStdString(error.message),
                           MessageBoxes::Icon::Error);
    }
    if (program_.settings.ALWAYS_LIST_MODE) emit listModeRequested(state.ListLoaded);
    if (state.ListLoaded) SelectRow(remembered_row);
    if (state.HighestSong == -1)
        state.HighestSong = program_.engine->InfoInt(ARCSND_INFO_HIGHEST_SONG, 0);
    program_.engine->SetOption(ARCSND_OPT_VOLUME,
                               state.ListFixedVolume == -1 ? 100 : state.ListFixedVolume);
    if (!state.Normalizing) {
        SetStatusText(QString::fromStdString(VolumeStatusText(false, 0, state.ListFixedVolume)));
    }
    RepaintList();
    emit listReloaded();
}

bool TrackListWindow::HandleListKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    ListKey key;
    key.key = event->key();
    key.ctrl_only = held == Qt::ControlModifier;
    key.keypad = modifiers.testFlag(Qt::KeypadModifier);
    PlayerState& state = program_.state;
    ListKeyContext context;
    context.play_enabled = state.TransportEnabled;
    context.list_loaded = state.ListLoaded;
    context.now_tick = Ticks::Now();
    context.last_key_tick = &state.LastKeyTick;

    switch (DecideListKey(key, context)) {
        case ListKeyAction::Load:
            emit loadRequested();
            return true;
        case ListKeyAction::CloseMain:
            emit closeMainRequested();
            return true;
        case ListKeyAction::ToggleAutoMove:
            emit autoMoveToggleRequested();
            return true;
        case ListKeyAction::ToggleListMode:
            emit listModeToggleRequested();
            return true;
        case ListKeyAction::FocusMain:
            emit focusMainRequested();
            return true;
        case ListKeyAction::PlayChosenRow:
            PlayChosenRow();
            return true;
        case ListKeyAction::Play:
            emit playRequested();
            return true;
        case ListKeyAction::Pause:
            emit pauseRequested();
            return true;
        case ListKeyAction::Next:
            emit nextRequested();
            return true;
        case ListKeyAction::Previous:
            emit previousRequested();
            return true;
        case ListKeyAction::Stop:
            emit stopRequested();
            return true;
        case ListKeyAction::None:
            break;
    }
    // Character input never reaches the list; arrows and pages do.
    const QString text = event->text();
    if (key.key == Qt::Key_Return || key.key == Qt::Key_Enter) return true;
    return !text.isEmpty() && text.front().isPrint();
}

void TrackListWindow::keyPressEvent(QKeyEvent* event) {
    if (HandleListKey(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TrackListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == track_view_ && event->type() == QEvent::KeyPress) {
        return HandleListKey(static_cast<QKeyEvent*>(event));
    }
    if (watched == clip_warning_label_ && event->type() == QEvent::MouseButtonPress) {
        ClearWaveClipped();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A left-button press on the window's own surface drags the window, as its
// caption would.
void TrackListWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    moving_ = true;
    move_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void TrackListWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!moving_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    QRect proposed(event->globalPosition().toPoint() - move_offset_, frameGeometry().size());
    if (moving_handler_) moving_handler_(proposed);
    move(proposed.topLeft());
    event->accept();
}

void TrackListWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (moving_ && event->button() == Qt::LeftButton) {
        moving_ = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
