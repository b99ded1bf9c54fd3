#include "lists/track_list_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QSizeGrip>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "lists/track_list_keys.h"
#include "lists/track_list_model.h"
#include "lists/track_list_rows.h"
#include "platform/message_boxes.h"
#include "platform/ticks.h"
#include "player/player_window.h"
#include "player/window_drag_loop.h"

namespace {

constexpr int32_t kQueryHighestSong = 6;
constexpr int32_t kOptionVolume = 9;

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

void Call(const std::function<void()>& action) {
    if (action) action();
}

}  // namespace

TrackListPlayer PlayerLinkFor(TForm1& player, Program& program) {
    TrackListPlayer link;
    link.Load = [&player] { player.btnLoadClick(); };
    link.Play = [&player] { player.btnPlayClick(); };
    link.Pause = [&player] { player.btnPauseClick(); };
    link.Stop = [&player] { player.btnStopClick(); };
    link.Next = [&player] { player.btnNextClick(); };
    link.Previous = [&player] { player.btnPrevClick(); };
    link.ToggleListMode = [&player, &program] {
        if (!program.state.ListLoaded) return;
        player.SetListMode(!program.state.ListMode);
        program.settings.ALWAYS_LIST_MODE = program.state.ListMode;
    };
    link.ToggleAutoMove = [&player, &program] {
        player.SetAutoMove(!program.settings.AUTO_MOVE_ON);
    };
    link.CloseMain = [&player] { player.RequestClose(); };
    link.FocusMain = [&player] {
        if (!player.isVisible()) return;
        player.activateWindow();
        player.setFocus();
    };
    link.PlayEnabled = [&player] {
        return player.btnPlay != nullptr && player.btnPlay->isEnabled();
    };
    link.StartSong = [&player](int32_t song) { player.StartSong(song); };
    link.SetNormalize = [&player](bool on) { player.SetNormalize(on); };
    link.SetListMode = [&player](bool on) { player.SetListMode(on); };
    // The engine's file-name requests read a published copy of the list.
    link.ListReloaded = [&player] { player.PublishEngineView(); };
    return link;
}

namespace {

TrackListPlayer LinkToOwner(Program& program, QWidget* owner) {
    if (auto* player = qobject_cast<TForm1*>(owner)) return PlayerLinkFor(*player, program);
    return {};
}

}  // namespace

TForm2::TForm2(Program& program, QWidget* owner)
    : TForm2(program, owner, LinkToOwner(program, owner)) {}

TForm2::TForm2(Program& program, QWidget* owner, TrackListPlayer player)
    : QWidget(owner, Qt::Tool), program_(program), player_(std::move(player)), owner_(owner) {
    FormCreate();
}

TForm2::~TForm2() = default;

void TForm2::FormCreate() {
    setObjectName("TForm2");
    setWindowTitle("Track List");
    CreateControls();
    const Settings& settings = program_.settings;
    // 1. Never narrower or lower than the player window.
    if (owner_) setMinimumSize(owner_->size());
    // 2. The width is taken as stored: the settings keep this window's own
    // width, so taking anything off here would shrink it at every start. The
    // place is the frame's top-left, as the player window's is, so that a
    // window manager's title bar goes below the player's frame, not over it.
    resize(settings.LIST_W, settings.LIST_H);
    move(settings.LIST_X, settings.LIST_Y);
    // 3., 4.
    ApplyListFont();
    // 5. The size grip sits in the status strip's bottom-right corner.
    // 6. The player writes Label1 once it knows this window; until then it is
    // written here from the same state.
    if (player_.SetNormalize) player_.SetNormalize(settings.NORMALIZE);
    const PlayerState& state = program_.state;
    SetStatusText(QString::fromStdString(
        VolumeStatusText(state.Normalizing, state.NormalizationGain, state.ListFixedVolume)));
}

void TForm2::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setAutoFillBackground(true);
    auto* panel_layout = new QVBoxLayout(Panel1);
    panel_layout->setContentsMargins(2, 2, 2, 2);

    auto* list = new TrackListBox(Panel1);
    list->on_double_click = [this] { ListBox1DblClick(); };
    ListBox1 = list;
    ListBox1->setObjectName("ListBox1");
    ListBox1->setAccessibleName("Track list");
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setFocusPolicy(Qt::ClickFocus);
    ListBox1->setAttribute(Qt::WA_InputMethodEnabled, false);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setAutoFillBackground(true);
    model_ = new TrackListModel(program_.track_list, program_.state, program_.settings, this);
    delegate_ = new TrackListDelegate(this);
    ListBox1->setModel(model_);
    ListBox1->setItemDelegate(delegate_);
    ListBox1->installEventFilter(this);
    panel_layout->addWidget(ListBox1);
    layout->addWidget(Panel1, 1);

    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(2, 1, 0, 0);
    strip->setSpacing(4);
    btnReload = new QToolButton(this);
    btnReload->setObjectName("btnReload");
    btnReload->setAutoRaise(true);
    btnReload->setFocusPolicy(Qt::NoFocus);
    btnReload->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnReload->setToolTip("Reload track list");
    btnReload->setAccessibleName("Reload track list");
    connect(btnReload, &QToolButton::clicked, this, [this] { btnReloadClick(); });
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setAccessibleName("Output level");
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setAccessibleName("Clipping warning");
    Label2->installEventFilter(this);
    SizeGrip1 = new SnappingSizeGrip(this);
    SizeGrip1->setObjectName("SizeGrip1");
    SizeGrip1->setAccessibleName("Resize");
    strip->addWidget(btnReload);
    strip->addWidget(Label1, 1);
    strip->addWidget(Label2, 1);
    strip->addWidget(SizeGrip1, 0, Qt::AlignRight | Qt::AlignBottom);
    layout->addLayout(strip);

    SetListColors(ListColors{}.background, ListColors{}.text);
    SetFrameColor(QColor(0xA0, 0xA0, 0xA0));
}

void TForm2::ApplyListFont() {
    const ListFont list_font = ListFontFor(program_.settings.LANGUAGE);
    QFont font(list_font.family);
    font.setPointSize(list_font.point_size);
    ListBox1->setFont(font);
    const QFontMetrics metrics(font);
    row_height_px_ = metrics.height() + list_font.extra_row_px;
    digit_width_px_ = metrics.horizontalAdvance(QLatin1Char('0'));
    delegate_->SetMetrics(row_height_px_, digit_width_px_, list_font.top_aligned);
}

// LIST mirrors whether the window is shown.
void TForm2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    program_.settings.LIST = true;
}

void TForm2::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    program_.settings.LIST = false;
}

int32_t TForm2::TopRow() const {
    const QModelIndex top = ListBox1->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void TForm2::MakeVisible(int32_t row) {
    const int32_t rows = model_->rowCount();
    if (rows == 0 || row < 0 || row >= rows) return;
    const int32_t top = TopRow();
    const int32_t new_top =
        TopRowToShow(row, rows, top, VisibleRowCount(ListBox1->height(), row_height_px_));
    if (new_top != top) {
        ListBox1->scrollTo(model_->index(new_top), QAbstractItemView::PositionAtTop);
    }
}

void TForm2::RefreshRows() { model_->Refresh(); }

void TForm2::RepaintList() {
    model_->RowsChanged();
    ListBox1->viewport()->update();
}

void TForm2::SelectRow(int32_t row) {
    if (row < 0 || row >= model_->rowCount()) {
        ListBox1->clearSelection();
        ListBox1->setCurrentIndex(QModelIndex());
        return;
    }
    ListBox1->setCurrentIndex(model_->index(row));
}

int32_t TForm2::SelectedRow() const {
    const QModelIndexList selected = ListBox1->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TForm2::FocusList() { ListBox1->setFocus(); }

void TForm2::PlayChosenRow() {
    PlayerState& state = program_.state;
    const int32_t row = RowToPlay(program_.track_list, state, SelectedRow());
    if (row < 0) return;
    state.ListPosition = row;
    state.CurrentSong = program_.track_list[static_cast<size_t>(row)].Song;
    if (player_.StartSong) player_.StartSong(state.CurrentSong);
    RepaintList();
}

void TForm2::ListBox1DblClick() { PlayChosenRow(); }

void TForm2::SetStatusText(const QString& text) { Label1->setText(text); }

void TForm2::ShowWaveClipped() { Label2->setText("Wave Clipped"); }

void TForm2::ClearWaveClipped() { Label2->clear(); }

void TForm2::SetListColors(const QColor& background, const QColor& font) {
    ListColors colors = delegate_->Colors();
    colors.background = background;
    colors.text = font;
    delegate_->SetColors(colors);
    QPalette palette = ListBox1->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Text, font);
    ListBox1->setPalette(palette);
    ListBox1->viewport()->update();
}

void TForm2::SetPlayingColor(const QColor& color) {
    ListColors colors = delegate_->Colors();
    colors.playing = color;
    delegate_->SetColors(colors);
    ListBox1->viewport()->update();
}

void TForm2::SetSelColor(const QColor& color) {
    ListColors colors = delegate_->Colors();
    colors.selection = color;
    delegate_->SetColors(colors);
    ListBox1->viewport()->update();
}

void TForm2::SetFrameColor(const QColor& color) {
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::Window, color);
    Panel1->setPalette(palette);
}

void TForm2::SetMovingHandler(std::function<void(QRect&)> handler) {
    moving_handler_ = std::move(handler);
}

void TForm2::btnReloadClick() {
    PlayerState& state = program_.state;
    if (!state.GameLoaded) return;
    // 1.
    const int32_t remembered_row = SelectedRow();
    // 2.
    const std::vector<TROMList>& games = program_.catalogue.games;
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
    // 3.
    if (program_.settings.ALWAYS_LIST_MODE && player_.SetListMode) {
        player_.SetListMode(state.ListLoaded);
    }
    // 4.
    if (state.ListLoaded) SelectRow(remembered_row);
    // 5.
    if (state.HighestSong == -1) state.HighestSong = program_.engine->InfoInt(kQueryHighestSong, 0);
    // 6.
    program_.engine->SetOption(kOptionVolume,
                               state.ListFixedVolume == -1 ? 100 : state.ListFixedVolume);
    // 7.
    if (!state.Normalizing) {
        SetStatusText(QString::fromStdString(VolumeStatusText(false, 0, state.ListFixedVolume)));
    }
    RepaintList();
    if (player_.ListReloaded) player_.ListReloaded();
}

bool TForm2::ListBox1KeyDown(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    ListKey key;
    key.key = event->key();
    key.ctrl_only = held == Qt::ControlModifier;
    key.keypad = modifiers.testFlag(Qt::KeypadModifier);
    PlayerState& state = program_.state;
    ListKeyContext context;
    context.play_enabled = player_.PlayEnabled && player_.PlayEnabled();
    context.list_loaded = state.ListLoaded;
    context.now_tick = Ticks::Now();
    context.last_key_tick = &state.LastKeyTick;

    switch (DecideListKey(key, context)) {
        case ListKeyAction::Load:
            Call(player_.Load);
            return true;
        case ListKeyAction::CloseMain:
            Call(player_.CloseMain);
            return true;
        case ListKeyAction::ToggleAutoMove:
            Call(player_.ToggleAutoMove);
            return true;
        case ListKeyAction::ToggleListMode:
            Call(player_.ToggleListMode);
            return true;
        case ListKeyAction::FocusMain:
            Call(player_.FocusMain);
            return true;
        case ListKeyAction::PlayChosenRow:
            PlayChosenRow();
            return true;
        case ListKeyAction::Play:
            Call(player_.Play);
            return true;
        case ListKeyAction::Pause:
            Call(player_.Pause);
            return true;
        case ListKeyAction::Next:
            Call(player_.Next);
            return true;
        case ListKeyAction::Previous:
            Call(player_.Previous);
            return true;
        case ListKeyAction::Stop:
            Call(player_.Stop);
            return true;
        case ListKeyAction::None:
            break;
    }
    // Character input never reaches the list; arrows and pages do.
    const QString text = event->text();
    if (key.key == Qt::Key_Return || key.key == Qt::Key_Enter) return true;
    return !text.isEmpty() && text.front().isPrint();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    if (ListBox1KeyDown(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        return ListBox1KeyDown(static_cast<QKeyEvent*>(event));
    }
    if (watched == Label2 && event->type() == QEvent::MouseButtonPress) {
        ClearWaveClipped();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A left-button press on the window's own surface drags the window, as its
// caption would.
void TForm2::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    moving_ = true;
    move_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void TForm2::mouseMoveEvent(QMouseEvent* event) {
    if (!moving_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    QRect proposed(event->globalPosition().toPoint() - move_offset_, frameGeometry().size());
    if (moving_handler_) moving_handler_(proposed);
    move(proposed.topLeft());
    event->accept();
}

void TForm2::mouseReleaseEvent(QMouseEvent* event) {
    if (moving_ && event->button() == Qt::LeftButton) {
        moving_ = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
