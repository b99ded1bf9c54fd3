#include "settings/options_dialog.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>

#include "platform/message_boxes.h"
#include "platform/text_codec.h"
#include "settings/options_rules.h"

namespace {

constexpr int kClientWidth = 434;
constexpr int kClientHeight = 415;
constexpr char kDefaultPattern[] = "%ORDR %GDSC (%ZIP) [#%TNUM] %SDSC";
constexpr int kDirectoriesPage = 0;
constexpr int kMiscPage = 1;
const char* const kSampleRates[] = {"48000", "44100", "32000", "24000",
                                    "22050", "16000", "11025", "8000"};

// A caption without its "&" shortcut marks, for screen readers.
QString Plain(const QString& caption) {
    QString text = caption;
    text.remove(QRegularExpression("&(?!&)"));
    return text;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, QRect bounds) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setAccessibleName(Plain(caption));
    box->setGeometry(bounds);
    return box;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption, QRect bounds) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(name);
    radio->setAccessibleName(Plain(caption));
    radio->setGeometry(bounds);
    return radio;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect bounds) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleName(Plain(caption));
    button->setGeometry(bounds);
    return button;
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const QString& caption, QRect bounds) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    frame->setAccessibleName(caption);
    frame->setGeometry(bounds);
    return frame;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect bounds,
                  QWidget* buddy = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(bounds);
    if (buddy) label->setBuddy(buddy);
    return label;
}

QTimeEdit* MakeTimeEdit(QWidget* parent, const char* name, const QString& format, QTime lowest,
                        QTime highest, const QString& accessible_name) {
    auto* editor = new QTimeEdit(parent);
    editor->setObjectName(name);
    editor->setAccessibleName(accessible_name);
    editor->setDisplayFormat(format);
    editor->setTimeRange(lowest, highest);
    editor->setWrapping(true);
    return editor;
}

// Rows of the directory list: a dragged row stands out in the highlight
// colours while the others turn to the button-highlight colour; otherwise the
// selected row is highlighted. The row's text is its item text, which is also
// what screen readers get.
class DirectoryRowDelegate final : public QStyledItemDelegate {
public:
    DirectoryRowDelegate(const TForm4* dialog, QObject* parent)
        : QStyledItemDelegate(parent), dialog_(dialog) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QPalette& palette = option.palette;
        QColor background = palette.color(QPalette::Base);
        QColor foreground = palette.color(QPalette::Text);
        const bool highlighted = dialog_->Dragging() ? index.row() == dialog_->DragRow()
                                                     : (option.state & QStyle::State_Selected);
        if (highlighted) {
            background = palette.color(QPalette::Highlight);
            foreground = palette.color(QPalette::HighlightedText);
        } else if (dialog_->Dragging()) {
            background = palette.color(QPalette::Light);
            foreground = palette.color(QPalette::WindowText);
        }
        painter->save();
        painter->fillRect(option.rect, background);
        painter->setPen(foreground);
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(2, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = background;
            QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
        }
        painter->restore();
    }

    // One line of the list font plus a pixel; as wide as the text plus 6, so
    // the list scrolls sideways exactly when an entry is wider than it.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics metrics(option.font);
        return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 6,
                metrics.height() + 1};
    }

private:
    const TForm4* dialog_;
};

std::optional<QString> PickFolderWithDialog(QWidget* parent, const QString& start,
                                            const QString& title) {
    const QString folder = QFileDialog::getExistingDirectory(parent, title, start);
    if (folder.isEmpty()) return std::nullopt;
    return folder;
}

std::string FolderBytes(const QString& folder) { return QFile::encodeName(folder).toStdString(); }

int SelectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

}  // namespace

// The directory list's model outlives this class's part of the object while
// the widget tree is torn down; its last signals must not reach a TForm4.
TForm4::~TForm4() { ListBox1->model()->disconnect(this); }

TForm4::TForm4(Program& program, QWidget* owner)
    : QDialog(owner), program_(program), pick_folder_(PickFolderWithDialog) {
    setObjectName("TForm4");
    setWindowTitle("Options");
    setAccessibleName("Options");
    setFixedSize(kClientWidth, kClientHeight);
    // The dialog's fixed layout is drawn for this face and size.
    QFont dialog_font("Tahoma");
    dialog_font.setPointSize(8);
    setFont(dialog_font);
    CreateControls();
    // Centred on its monitor, a little above the middle.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect monitor = screen->geometry();
        move(monitor.left() + (monitor.width() - width()) / 2,
             monitor.top() + (monitor.height() - height()) / 2 - 14);
    }
    const int32_t page = program_.settings.OPTION_TAB;
    if (page == kDirectoriesPage || page == kMiscPage) PageControl1->setCurrentIndex(page);
}

void TForm4::SetPlayerLink(OptionsPlayerLink link) { link_ = std::move(link); }

void TForm4::SetFolderPicker(FolderPicker picker) { pick_folder_ = std::move(picker); }

void TForm4::CreateControls() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setAccessibleName("Option pages");
    PageControl1->setGeometry(8, 8, 418, 362);
    PageControl1->addTab(CreateDirectoriesPage(), "Directories");
    PageControl1->addTab(CreateMiscPage(), "Misc.");

    btnOK = MakeButton(this, "btnOK", "OK", {182, 380, 75, 25});
    btnOK->setDefault(true);
    btnCancel = MakeButton(this, "btnCancel", "Cancel", {265, 380, 75, 25});
    btnDefaults = MakeButton(this, "btnDefaults", "Defaults", {348, 380, 75, 25});
    connect(btnOK, &QPushButton::clicked, this, &TForm4::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDefaults, &QPushButton::clicked, this, &TForm4::btnDefaultsClick);
}

QWidget* TForm4::CreateDirectoriesPage() {
    auto* page = new QWidget;
    page->setObjectName("TabSheet1");

    QGroupBox* roms = MakeFrame(page, "GroupBox1", "ROM Directories", {6, 4, 400, 156});
    ListBox1 = new QListWidget(roms);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setAccessibleName("ROM directories, searched from the top");
    ListBox1->setGeometry(10, 20, 300, 126);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ListBox1->setItemDelegate(new DirectoryRowDelegate(this, ListBox1));
    ListBox1->viewport()->installEventFilter(this);
    btnAdd = MakeButton(roms, "btnAdd", "&Add...", {318, 20, 72, 24});
    btnDelete = MakeButton(roms, "btnDelete", "&Delete", {318, 48, 72, 24});
    BitBtn1 = new QToolButton(roms);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    BitBtn1->setToolTip("Move up");
    BitBtn1->setAccessibleName("Move up");
    BitBtn1->setGeometry(318, 84, 34, 26);
    BitBtn3 = new QToolButton(roms);
    BitBtn3->setObjectName("BitBtn3");
    BitBtn3->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    BitBtn3->setToolTip("Move down");
    BitBtn3->setAccessibleName("Move down");
    BitBtn3->setGeometry(356, 84, 34, 26);

    QGroupBox* wav =
        MakeFrame(page, "GroupBox2", "WAV Output Directory and Options", {6, 164, 400, 162});
    Edit1 = new QLineEdit(wav);
    Edit1->setObjectName("Edit1");
    Edit1->setAccessibleName("WAV output directory");
    Edit1->setReadOnly(true);
    Edit1->setGeometry(10, 22, 300, 22);
    Button3 = MakeButton(wav, "Button3", "&Browse...", {318, 21, 72, 24});
    CheckBox9 = MakeCheckBox(wav, "CheckBox9",
                             "Enable custom file name syntax (only when the list file exists)",
                             {10, 50, 380, 20});
    Edit2 = new QLineEdit(wav);
    Edit2->setObjectName("Edit2");
    Edit2->setAccessibleName("WAV file name syntax");
    Edit2->setGeometry(10, 74, 340, 22);
    Edit2->installEventFilter(this);
    MakeLabel(wav, "Label4", ".wav", {354, 77, 36, 16});
    ListBox2 = new QListWidget(wav);
    ListBox2->setObjectName("ListBox2");
    ListBox2->setAccessibleName("File name placeholders");
    ListBox2->setGeometry(10, 100, 380, 56);
    ListBox2->setSelectionMode(QAbstractItemView::NoSelection);
    ListBox2->addItems({"%ZIP = ZIP file name", "%GDSC = Game description", "%TNUM = Track number",
                        "%SDSC = Song description", "%ORDR = Song order in the list"});

    connect(btnAdd, &QPushButton::clicked, this, &TForm4::btnAddClick);
    connect(btnDelete, &QPushButton::clicked, this, &TForm4::btnDeleteClick);
    connect(BitBtn1, &QToolButton::clicked, this, &TForm4::BitBtn1Click);
    connect(BitBtn3, &QToolButton::clicked, this, &TForm4::BitBtn3Click);
    connect(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
    connect(CheckBox9, &QCheckBox::toggled, this, &TForm4::CheckBox9Click);
    // The last directory can never be deleted, whatever changed the rows.
    QAbstractItemModel* rows = ListBox1->model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, &TForm4::UpdateDeleteButton);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &TForm4::UpdateDeleteButton);
    connect(rows, &QAbstractItemModel::modelReset, this, &TForm4::UpdateDeleteButton);
    connect(ListBox1, &QListWidget::clicked, this, &TForm4::UpdateDeleteButton);
    return page;
}

QWidget* TForm4::CreateMiscPage() {
    auto* page = new QWidget;
    page->setObjectName("TabSheet2");

    QGroupBox* display = MakeFrame(page, "GroupBox3", "Display Options", {6, 4, 196, 84});
    CheckBox3 = MakeCheckBox(display, "CheckBox3", "&Peaks in VU meter", {10, 18, 180, 20});
    CheckBox5 = MakeCheckBox(display, "CheckBox5", "&Hexadecimal song number", {10, 38, 180, 20});
    CheckBox12 = MakeCheckBox(display, "CheckBox12", "&Update forcibly", {10, 58, 180, 20});

    RadioGroup1 = MakeFrame(page, "RadioGroup1", "Song title scroll", {208, 4, 198, 84});
    RadioGroup1Once = MakeRadio(RadioGroup1, "RadioGroup1Once", "Once", {10, 22, 180, 20});
    RadioGroup1Continuously =
        MakeRadio(RadioGroup1, "RadioGroup1Continuously", "Continuously", {10, 46, 180, 20});

    QGroupBox* sound = MakeFrame(page, "GroupBox4", "Sound Options", {6, 92, 400, 114});
    CheckBox1 = MakeCheckBox(sound, "CheckBox1", "&Normalize output volume", {10, 18, 380, 20});
    CheckBox6 = MakeCheckBox(sound, "CheckBox6", "&Reset normalization state between songs",
                             {10, 38, 380, 20});
    CheckBox11 =
        MakeCheckBox(sound, "CheckBox11", "Use fi&xed volume setting when specified in a .lst file",
                     {10, 58, 380, 20});
    ComboBox1 = new QComboBox(sound);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setAccessibleName("Sample rate in Hz");
    ComboBox1->setGeometry(84, 82, 70, 22);
    for (const char* rate : kSampleRates) ComboBox1->addItem(rate);
    MakeLabel(sound, "Label1", "Sample rate:", {10, 86, 72, 16}, ComboBox1);
    MakeLabel(sound, "Label2", "Hz", {158, 86, 20, 16});
    TrackBar1 = new QSlider(Qt::Horizontal, sound);
    TrackBar1->setObjectName("TrackBar1");
    TrackBar1->setAccessibleName("Stereo mix in percent");
    TrackBar1->setGeometry(256, 80, 100, 28);
    TrackBar1->setRange(0, 100);
    TrackBar1->setSingleStep(5);
    TrackBar1->setPageStep(10);
    TrackBar1->setTickInterval(10);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    MakeLabel(sound, "Label3", "Stereo mix:", {188, 86, 66, 16}, TrackBar1);
    Label6 = MakeLabel(sound, "Label6", "0%", {360, 86, 36, 16});

    CheckBox2 = MakeCheckBox(page, "CheckBox2", "Switch to &List Mode when a list file exists",
                             {12, 212, 266, 20});
    CheckBox4 = MakeCheckBox(page, "CheckBox4", "&Set", {12, 234, 50, 20});
    EditDateTime1 =
        MakeTimeEdit(page, "EditDateTime1", "mm:ss", QTime(0, 0, 1), QTime(0, 59, 59, 999),
                     "Default track length, minutes and seconds");
    EditDateTime1->setGeometry(64, 233, 58, 22);
    MakeLabel(page, "Label5", "for default track length", {126, 236, 150, 16});
    CheckBox7 = MakeCheckBox(page, "CheckBox7", "&Fade out for                 seconds",
                             {12, 258, 266, 20});
    CheckBox7->setAccessibleName("Fade out for the given seconds");
    // The seconds editor sits in the blank run of the check box's caption.
    const int caption_left =
        style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, CheckBox7) +
        style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, CheckBox7);
    const int blank_left =
        12 + caption_left + CheckBox7->fontMetrics().horizontalAdvance("Fade out for ");
    EditDateTime2 = MakeTimeEdit(page, "EditDateTime2", "ss", QTime(0, 0, 2), QTime(0, 0, 30),
                                 "Fade-out length in seconds");
    EditDateTime2->setGeometry(blank_left, 257, 42, 22);
    CheckBox8 = MakeCheckBox(page, "CheckBox8", "&Minimize to system tray", {12, 280, 266, 20});
    CheckBox10 = MakeCheckBox(page, "CheckBox10", "&Attach the main window on the list window",
                              {12, 302, 266, 20});

    QGroupBox* language = MakeFrame(page, "GroupBox5", "Language", {282, 210, 124, 90});
    RadioButton1 = MakeRadio(language, "RadioButton1", "Japanese", {10, 18, 110, 20});
    RadioButton4 = MakeRadio(language, "RadioButton4", "English", {10, 40, 110, 20});
    RadioButton5 = MakeRadio(language, "RadioButton5", "Chinese (Simp)", {10, 62, 110, 20});

    connect(CheckBox4, &QCheckBox::toggled, this, &TForm4::CheckBox4Click);
    connect(TrackBar1, &QSlider::valueChanged, this, &TForm4::TrackBar1Change);
    return page;
}

void TForm4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A restore from minimised is not a new showing.
    if (!event->spontaneous()) FormShow();
}

void TForm4::FormShow() {
    PlaceOnMainWindowMonitor();
    FillControls();
    shown_sample_rate_ = program_.settings.SAMPLE_RATE;
    shown_language_ = program_.settings.LANGUAGE;
}

void TForm4::PlaceOnMainWindowMonitor() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return;
    QScreen* target = parentWidget() ? parentWidget()->window()->screen() : screens.first();
    QScreen* mine = QGuiApplication::screenAt(frameGeometry().center());
    if (!mine) mine = screen();
    if (!target || mine == target) return;
    const QRect monitor = target->geometry();
    const QRect work_area = target->availableGeometry();
    move(monitor.left() + (monitor.width() - width()) / 2,
         monitor.top() + (work_area.height() - height()) / 2);
}

void TForm4::FillControls() {
    const Settings& settings = program_.settings;
    SetDirectoryRows(settings.ROM_PATH);
    SetWavFolder(settings.WAV_PATH);
    CheckBox9->setChecked(settings.USER_WAV_FILENAME);
    pattern_bytes_ = settings.WAV_FILENAME_FORMAT;
    pattern_shown_ = DecodeText(pattern_bytes_, settings.LANGUAGE);
    Edit2->setText(pattern_shown_);
    edit2_entered_text_ = pattern_shown_;

    CheckBox3->setChecked(settings.PEAKS);
    CheckBox5->setChecked(settings.HEXADECIMAL);
    CheckBox12->setChecked(settings.FORCE_UPDATE);
    (settings.KEEP_SCROLL ? RadioGroup1Continuously : RadioGroup1Once)->setChecked(true);
    CheckBox1->setChecked(settings.NORMALIZE);
    CheckBox6->setChecked(settings.RESET_NORMALIZE);
    CheckBox11->setChecked(settings.USE_FIXEDVOLUME);
    ComboBox1->setCurrentIndex(ComboBox1->findText(QString::number(settings.SAMPLE_RATE)));
    TrackBar1->setValue(settings.STEREO_MIX);
    CheckBox2->setChecked(settings.ALWAYS_LIST_MODE);
    CheckBox4->setChecked(settings.USE_DEFAULT_TIME);

    const int32_t play_time_ms = settings.DEFAULT_PLAYTIME;
    if (play_time_ms >= 3600000) {
        play_time_shown_ = QTime(0, 59, 59);
        play_time_kept_ms_ = play_time_ms;
    } else if (play_time_ms < 1000) {
        play_time_shown_ = QTime(0, 0, 1);
        play_time_kept_ms_ = play_time_ms;
    } else {
        play_time_shown_ = QTime(0, play_time_ms / 60000, (play_time_ms % 60000) / 1000);
        play_time_kept_ms_.reset();
    }
    EditDateTime1->setTime(play_time_shown_);
    EditDateTime2->setTime(QTime(0, 0, std::clamp(settings.FADEOUT_LENGTH / 1000, 2, 30)));

    CheckBox7->setChecked(settings.FADEOUT);
    CheckBox8->setChecked(settings.MINIMIZE_TO_SYSTRAY);
    CheckBox10->setChecked(settings.ATTACH_WINDOW);
    switch (settings.LANGUAGE) {
        case Language::JP:
            RadioButton1->setChecked(true);
            break;
        case Language::EN:
            RadioButton4->setChecked(true);
            break;
        case Language::CN:
            RadioButton5->setChecked(true);
            break;
    }
    // The dependent controls follow even where a state did not change.
    CheckBox9Click();
    CheckBox4Click();
    TrackBar1Change();
}

void TForm4::SetDirectoryRows(const std::vector<std::string>& directories) {
    ListBox1->clear();
    for (const std::string& directory : directories) AddDirectoryRow(directory);
    UpdateDeleteButton();
}

void TForm4::AddDirectoryRow(const std::string& directory) {
    // The row shows the folder in the list language's script; the bytes go
    // back unchanged.
    auto* item = new QListWidgetItem(DecodeText(directory, program_.settings.LANGUAGE));
    item->setData(Qt::UserRole, QByteArray::fromStdString(directory));
    ListBox1->addItem(item);
}

void TForm4::UpdateDeleteButton() { btnDelete->setEnabled(ListBox1->count() > 1); }

void TForm4::SetWavFolder(const std::string& folder) {
    wav_folder_bytes_ = folder;
    Edit1->setText(DecodeText(folder, program_.settings.LANGUAGE));
}

void TForm4::CheckBox9Click() {
    const bool on = CheckBox9->isChecked();
    Edit2->setEnabled(on);
    QPalette palette = Edit2->palette();
    palette.setColor(QPalette::Base, on ? QApplication::palette().color(QPalette::Base)
                                        : QApplication::palette().color(QPalette::Button));
    Edit2->setPalette(palette);
}

void TForm4::CheckBox4Click() {
    const bool on = CheckBox4->isChecked();
    CheckBox7->setEnabled(on);
    EditDateTime2->setEnabled(on);
}

void TForm4::TrackBar1Change() { Label6->setText(QString::number(TrackBar1->value()) + "%"); }

void TForm4::btnAddClick() {
    const std::optional<QString> folder = pick_folder_(
        this, QString::fromStdString(program_.state.AppDir), "Please choose ROM directory to add.");
    if (folder) AddDirectoryRow(FolderBytes(*folder));
}

void TForm4::btnDeleteClick() {
    const int row = SelectedRow(ListBox1);
    if (row < 0 || ListBox1->count() <= 1) return;
    delete ListBox1->takeItem(row);
    ListBox1->clearSelection();
    UpdateDeleteButton();
}

void TForm4::SwapWithRow(int offset) {
    const int row = SelectedRow(ListBox1);
    const int other = row + offset;
    if (row < 0 || other < 0 || other >= ListBox1->count()) return;
    QListWidgetItem* item = ListBox1->takeItem(row);
    ListBox1->insertItem(other, item);
    ListBox1->setCurrentRow(other);
}

void TForm4::BitBtn1Click() { SwapWithRow(-1); }

void TForm4::BitBtn3Click() { SwapWithRow(+1); }

void TForm4::Button3Click() {
    const std::optional<QString> folder =
        pick_folder_(this, QString::fromStdString(program_.state.AppDir),
                     "Please select WAV file output directory.");
    if (folder) SetWavFolder(FolderBytes(*folder));
}

bool TForm4::Edit2Exit() {
    if (WavPatternHasPlaceholder(Edit2->text().toStdString())) return true;
    MessageBoxes::Show(this, "Syntax Error", "Invalid wave file name syntax.  ",
                       MessageBoxes::Icon::Warning);
    Edit2->setText(edit2_entered_text_);
    // Queued: the focus is still moving away while this runs.
    if (Edit2->isEnabled())
        QMetaObject::invokeMethod(
            Edit2, [this] { Edit2->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    return false;
}

void TForm4::ListBox1MouseDown(const QPoint& position) {
    const int row = ListBox1->indexAt(position).row();
    if (row < 0) return;
    drag_row_ = row;
    drag_text_ = ListBox1->item(row)->text();
    drag_saved_cursor_ = ListBox1->viewport()->cursor();
    ListBox1->viewport()->setCursor(Qt::ForbiddenCursor);
    ListBox1->viewport()->update();
}

void TForm4::ListBox1MouseMove(const QPoint& position) {
    const int row = ListBox1->indexAt(position).row();
    const bool droppable = row >= 0 && row != drag_row_;
    ListBox1->viewport()->setCursor(droppable ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void TForm4::ListBox1MouseUp(const QPoint& position) {
    const int from = drag_row_;
    const int target = ListBox1->indexAt(position).row();
    drag_row_ = -1;
    drag_text_.clear();
    ListBox1->viewport()->setCursor(drag_saved_cursor_);
    if (target >= 0 && target != from) {
        // The item carries the directory's bytes along with its text.
        QListWidgetItem* item = ListBox1->takeItem(from);
        ListBox1->insertItem(target, item);
        ListBox1->setCurrentRow(target);
    }
    ListBox1->viewport()->update();
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox1->viewport()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                ListBox1MouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
                break;  // the list still selects the row
            case QEvent::MouseMove:
                if (Dragging()) {
                    // Kept from the list, so its selection stays on the dragged row.
                    ListBox1MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
                    return true;
                }
                break;
            case QEvent::MouseButtonRelease:
                if (Dragging())
                    ListBox1MouseUp(static_cast<QMouseEvent*>(event)->position().toPoint());
                break;
            default:
                break;
        }
    } else if (watched == Edit2) {
        // A change of the active window is neither entering nor leaving the field.
        const auto reason = [event] { return static_cast<QFocusEvent*>(event)->reason(); };
        const auto is_window_change = [&] {
            return reason() == Qt::ActiveWindowFocusReason || reason() == Qt::PopupFocusReason;
        };
        if (event->type() == QEvent::FocusIn && !is_window_change())
            edit2_entered_text_ = Edit2->text();
        else if (event->type() == QEvent::FocusOut && !is_window_change())
            Edit2Exit();
    }
    return QDialog::eventFilter(watched, event);
}

void TForm4::btnDefaultsClick() {
    if (PageControl1->currentIndex() == kDirectoriesPage) {
        SetDirectoryRows({"roms"});
        SetWavFolder("waves");
        Edit2->setText(kDefaultPattern);
        CheckBox9->setChecked(false);
        CheckBox9Click();
        return;
    }
    CheckBox3->setChecked(true);
    CheckBox5->setChecked(false);
    CheckBox1->setChecked(true);
    CheckBox6->setChecked(false);
    CheckBox11->setChecked(true);
    CheckBox2->setChecked(true);
    CheckBox4->setChecked(false);
    CheckBox7->setChecked(true);
    EditDateTime2->setTime(QTime(0, 0, 10));
    CheckBox8->setChecked(true);
    CheckBox10->setChecked(true);
    EditDateTime1->setTime(QTime(0, 1, 30));
    RadioGroup1Once->setChecked(true);
    CheckBox4Click();
}

void TForm4::btnOKClick() {
    // Enter presses OK without leaving the pattern field, so its check runs here.
    if (Edit2->hasFocus() && !Edit2Exit()) return;
    ApplySettings();
    accept();
}

void TForm4::ApplySettings() {
    Settings& settings = program_.settings;
    PlayerState& state = program_.state;
    EngineApi& engine = *program_.engine;

    const auto paths = [&] {
        std::vector<std::string> directories;
        for (int row = 0; row < ListBox1->count(); ++row)
            directories.push_back(
                ListBox1->item(row)->data(Qt::UserRole).toByteArray().toStdString());
        settings.ROM_PATH = std::move(directories);
        settings.WAV_PATH = wav_folder_bytes_;
        settings.WAV_FILENAME_FORMAT = Edit2->text() == pattern_shown_
                                           ? pattern_bytes_
                                           : EncodeText(Edit2->text(), settings.LANGUAGE);
        settings.USER_WAV_FILENAME = CheckBox9->isChecked();
    };
    if (link_.WhileEventsWait)
        link_.WhileEventsWait(paths);
    else
        paths();

    if (ComboBox1->currentIndex() >= 0) settings.SAMPLE_RATE = ComboBox1->currentText().toInt();
    settings.STEREO_MIX = TrackBar1->value();
    engine.SetOption(ARCSND_OPT_STEREO_MIX, settings.STEREO_MIX);
    if (CheckBox1->isChecked() != settings.NORMALIZE) {
        settings.NORMALIZE = CheckBox1->isChecked();
        if (link_.SetNormalize) link_.SetNormalize(settings.NORMALIZE);
    }
    if (CheckBox11->isChecked() != settings.USE_FIXEDVOLUME) {
        settings.USE_FIXEDVOLUME = CheckBox11->isChecked();
        if (settings.USE_FIXEDVOLUME && state.ListFixedVolume != -1 && link_.SetNormalize)
            link_.SetNormalize(false);
    }
    settings.RESET_NORMALIZE = CheckBox6->isChecked();
    engine.SetOption(ARCSND_OPT_KEEP_NORMALIZE, settings.RESET_NORMALIZE ? 0 : 1);
    settings.PEAKS = CheckBox3->isChecked();
    settings.ALWAYS_LIST_MODE = CheckBox2->isChecked();
    if (link_.SetListMode) link_.SetListMode(state.ListMode);
    if (CheckBox5->isChecked() != settings.HEXADECIMAL) {
        if (link_.SetHexNumber)
            link_.SetHexNumber(CheckBox5->isChecked());
        else
            settings.HEXADECIMAL = CheckBox5->isChecked();
    }
    settings.FORCE_UPDATE = CheckBox12->isChecked();
    settings.USE_DEFAULT_TIME = CheckBox4->isChecked();
    const QTime play_time = EditDateTime1->time();
    if (play_time_kept_ms_ && play_time == play_time_shown_)
        settings.DEFAULT_PLAYTIME = *play_time_kept_ms_;
    else
        settings.DEFAULT_PLAYTIME = play_time.minute() * 60000 + play_time.second() * 1000;
    settings.FADEOUT = CheckBox7->isChecked();
    settings.FADEOUT_LENGTH = EditDateTime2->time().second() * 1000;
    settings.KEEP_SCROLL = RadioGroup1Continuously->isChecked();
    settings.MINIMIZE_TO_SYSTRAY = CheckBox8->isChecked();
    if (RadioButton1->isChecked())
        settings.LANGUAGE = Language::JP;
    else if (RadioButton4->isChecked())
        settings.LANGUAGE = Language::EN;
    else if (RadioButton5->isChecked())
        settings.LANGUAGE = Language::CN;

    const std::string notice =
        RestartNotice(shown_sample_rate_, settings.SAMPLE_RATE, shown_language_, settings.LANGUAGE);
    if (!notice.empty())
        MessageBoxes::Show(this, "Option changed", QString::fromStdString(notice),
                           MessageBoxes::Icon::Information);
    if (!settings.MINIMIZE_TO_SYSTRAY && link_.InTray && link_.InTray() && link_.LeaveTrayMinimized)
        link_.LeaveTrayMinimized();
    settings.ATTACH_WINDOW = CheckBox10->isChecked();
}

void TForm4::done(int result) {
    if (Dragging()) {
        drag_row_ = -1;
        ListBox1->viewport()->setCursor(drag_saved_cursor_);
    }
    program_.settings.OPTION_TAB = PageControl1->currentIndex();
    QDialog::done(result);
}
