// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <QHideEvent>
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

#include "model/settings_keys.h"
#include "platform/dialog_flags.h"
#include "platform/message_boxes.h"
#include "platform/text_codec.h"
#include "settings/options_rules.h"

// When OK stores a check box's flag: the WAV name switch together with the
// folders, while the engine's event handler waits; most flags among the other
// options; the attach switch last, after the restart notice; three flags in
// steps of their own, as they call into the player when they change.
enum class StoredOnOk {
    WithTheFolders,
    AmongTheOptions,
    AfterTheNotice,
    ByItsOwnStep,
};

namespace {

constexpr int kClientWidth = 434;
constexpr int kClientHeight = 415;
constexpr int kDirectoriesPage = 0;
constexpr int kMiscPage = 1;

// A check box and the flag it edits: the one list that fills the boxes, puts
// them back to the flags' defaults and stores them.
struct FlagBox {
    QCheckBox* OptionsDialog::*box;
    bool Settings::*flag;
    int page;
    bool restored_by_defaults;  // the Defaults button leaves "&Update forcibly" alone
    StoredOnOk stored;
};

constexpr FlagBox kFlagBoxes[] = {
    {&OptionsDialog::custom_wav_name_check_, &Settings::USER_WAV_FILENAME, kDirectoriesPage, true,
     StoredOnOk::WithTheFolders},
    {&OptionsDialog::peaks_check_, &Settings::PEAKS, kMiscPage, true, StoredOnOk::AmongTheOptions},
    {&OptionsDialog::hexadecimal_check_, &Settings::HEXADECIMAL, kMiscPage, true,
     StoredOnOk::ByItsOwnStep},
    {&OptionsDialog::force_update_check_, &Settings::FORCE_UPDATE, kMiscPage, false,
     StoredOnOk::AmongTheOptions},
    {&OptionsDialog::normalize_check_, &Settings::NORMALIZE, kMiscPage, true,
     StoredOnOk::ByItsOwnStep},
    {&OptionsDialog::reset_normalize_check_, &Settings::RESET_NORMALIZE, kMiscPage, true,
     StoredOnOk::AmongTheOptions},
    {&OptionsDialog::fixed_volume_check_, &Settings::USE_FIXEDVOLUME, kMiscPage, true,
     StoredOnOk::ByItsOwnStep},
    {&OptionsDialog::list_mode_check_, &Settings::ALWAYS_LIST_MODE, kMiscPage, true,
     StoredOnOk::AmongTheOptions},
    {&OptionsDialog::default_length_check_, &Settings::USE_DEFAULT_TIME, kMiscPage, true,
     StoredOnOk::AmongTheOptions},
    {&OptionsDialog::fade_out_check_, &Settings::FADEOUT, kMiscPage, true,
     StoredOnOk::AmongTheOptions},
    {&OptionsDialog::minimize_to_tray_check_, &Settings::MINIMIZE_TO_SYSTRAY, kMiscPage, true,
     StoredOnOk::AmongTheOptions},
    {&OptionsDialog::attach_list_window_check_, &Settings::ATTACH_WINDOW, kMiscPage, true,
     StoredOnOk::AfterTheNotice},
};

// The language radio buttons and the language each one picks.
struct LanguageRadio {
    QRadioButton* OptionsDialog::*radio;
    Language language;
};

constexpr LanguageRadio kLanguageRadios[] = {
    {&OptionsDialog::japanese_radio_, Language::JP},
    {&OptionsDialog::english_radio_, Language::EN},
    {&OptionsDialog::chinese_radio_, Language::CN},
};

QTime PlayTimeShown(int32_t play_time_ms) {
    return QTime(0, play_time_ms / 60000, (play_time_ms % 60000) / 1000);
}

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
    DirectoryRowDelegate(const OptionsDialog* dialog, QObject* parent)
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
    const OptionsDialog* dialog_;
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
// the widget tree is torn down; its last signals must not reach a OptionsDialog.
OptionsDialog::~OptionsDialog() { rom_directory_list_->model()->disconnect(this); }

OptionsDialog::OptionsDialog(Program& program, QWidget* owner)
    : QDialog(owner), program_(program), pick_folder_(PickFolderWithDialog) {
    setObjectName("OptionsDialog");
    setWindowTitle("Options");
    setAccessibleName("Options");
    setWindowFlags(FixedDialogFlags());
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
    if (page == kDirectoriesPage || page == kMiscPage) page_tabs_->setCurrentIndex(page);
}

void OptionsDialog::SetFolderPicker(FolderPicker picker) { pick_folder_ = std::move(picker); }

void OptionsDialog::CreateControls() {
    page_tabs_ = new QTabWidget(this);
    page_tabs_->setObjectName("page_tabs_");
    page_tabs_->setAccessibleName("Option pages");
    page_tabs_->setGeometry(8, 8, 418, 362);
    page_tabs_->addTab(CreateDirectoriesPage(), "Directories");
    page_tabs_->addTab(CreateMiscPage(), "Misc.");

    ok_button_ = MakeButton(this, "ok_button_", "OK", {182, 380, 75, 25});
    ok_button_->setDefault(true);
    cancel_button_ = MakeButton(this, "cancel_button_", "Cancel", {265, 380, 75, 25});
    defaults_button_ = MakeButton(this, "defaults_button_", "Defaults", {348, 380, 75, 25});
    connect(ok_button_, &QPushButton::clicked, this, &OptionsDialog::AcceptOptions);
    connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
    connect(defaults_button_, &QPushButton::clicked, this, &OptionsDialog::RestoreDefaults);
}

QWidget* OptionsDialog::CreateDirectoriesPage() {
    auto* page = new QWidget;
    page->setObjectName("directories_page");

    QGroupBox* roms = MakeFrame(page, "rom_directories_group", "ROM Directories", {6, 4, 400, 156});
    rom_directory_list_ = new QListWidget(roms);
    rom_directory_list_->setObjectName("rom_directory_list_");
    rom_directory_list_->setAccessibleName("ROM directories, searched from the top");
    rom_directory_list_->setGeometry(10, 20, 300, 126);
    rom_directory_list_->setSelectionMode(QAbstractItemView::SingleSelection);
    rom_directory_list_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    rom_directory_list_->setItemDelegate(new DirectoryRowDelegate(this, rom_directory_list_));
    rom_directory_list_->viewport()->installEventFilter(this);
    add_directory_button_ = MakeButton(roms, "add_directory_button_", "&Add...", {318, 20, 72, 24});
    delete_directory_button_ =
        MakeButton(roms, "delete_directory_button_", "&Delete", {318, 48, 72, 24});
    move_up_button_ = new QToolButton(roms);
    move_up_button_->setObjectName("move_up_button_");
    move_up_button_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    move_up_button_->setToolTip("Move up");
    move_up_button_->setAccessibleName("Move up");
    move_up_button_->setGeometry(318, 84, 34, 26);
    move_down_button_ = new QToolButton(roms);
    move_down_button_->setObjectName("move_down_button_");
    move_down_button_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    move_down_button_->setToolTip("Move down");
    move_down_button_->setAccessibleName("Move down");
    move_down_button_->setGeometry(356, 84, 34, 26);

    QGroupBox* wav =
        MakeFrame(page, "wav_group", "WAV Output Directory and Options", {6, 164, 400, 162});
    wav_folder_edit_ = new QLineEdit(wav);
    wav_folder_edit_->setObjectName("wav_folder_edit_");
    wav_folder_edit_->setAccessibleName("WAV output directory");
    wav_folder_edit_->setReadOnly(true);
    wav_folder_edit_->setGeometry(10, 22, 300, 22);
    browse_wav_folder_button_ =
        MakeButton(wav, "browse_wav_folder_button_", "&Browse...", {318, 21, 72, 24});
    custom_wav_name_check_ = MakeCheckBox(
        wav, "custom_wav_name_check_",
        "Enable custom file name syntax (only when the list file exists)", {10, 50, 380, 20});
    wav_name_pattern_edit_ = new QLineEdit(wav);
    wav_name_pattern_edit_->setObjectName("wav_name_pattern_edit_");
    wav_name_pattern_edit_->setAccessibleName("WAV file name syntax");
    wav_name_pattern_edit_->setGeometry(10, 74, 340, 22);
    wav_name_pattern_edit_->installEventFilter(this);
    MakeLabel(wav, "wav_extension_label", ".wav", {354, 77, 36, 16});
    placeholder_help_list_ = new QListWidget(wav);
    placeholder_help_list_->setObjectName("placeholder_help_list_");
    placeholder_help_list_->setAccessibleName("File name placeholders");
    placeholder_help_list_->setGeometry(10, 100, 380, 56);
    placeholder_help_list_->setSelectionMode(QAbstractItemView::NoSelection);
    placeholder_help_list_->addItems({"%ZIP = ZIP file name", "%GDSC = Game description",
                                      "%TNUM = Track number", "%SDSC = Song description",
                                      "%ORDR = Song order in the list"});

    connect(add_directory_button_, &QPushButton::clicked, this, &OptionsDialog::AddDirectory);
    connect(delete_directory_button_, &QPushButton::clicked, this, &OptionsDialog::DeleteDirectory);
    connect(move_up_button_, &QToolButton::clicked, this, &OptionsDialog::MoveDirectoryUp);
    connect(move_down_button_, &QToolButton::clicked, this, &OptionsDialog::MoveDirectoryDown);
    connect(browse_wav_folder_button_, &QPushButton::clicked, this,
            &OptionsDialog::BrowseWavFolder);
    connect(custom_wav_name_check_, &QCheckBox::toggled, this, &OptionsDialog::EnableCustomWavName);
    // The last directory can never be deleted, whatever changed the rows.
    QAbstractItemModel* rows = rom_directory_list_->model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, &OptionsDialog::UpdateDeleteButton);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &OptionsDialog::UpdateDeleteButton);
    connect(rows, &QAbstractItemModel::modelReset, this, &OptionsDialog::UpdateDeleteButton);
    connect(rom_directory_list_, &QListWidget::clicked, this, &OptionsDialog::UpdateDeleteButton);
    return page;
}

QWidget* OptionsDialog::CreateMiscPage() {
    auto* page = new QWidget;
    page->setObjectName("misc_page");

    QGroupBox* display = MakeFrame(page, "display_group", "Display Options", {6, 4, 196, 84});
    peaks_check_ = MakeCheckBox(display, "peaks_check_", "&Peaks in VU meter", {10, 18, 180, 20});
    hexadecimal_check_ =
        MakeCheckBox(display, "hexadecimal_check_", "&Hexadecimal song number", {10, 38, 180, 20});
    force_update_check_ =
        MakeCheckBox(display, "force_update_check_", "&Update forcibly", {10, 58, 180, 20});

    title_scroll_group_ =
        MakeFrame(page, "title_scroll_group_", "Song title scroll", {208, 4, 198, 84});
    scroll_once_radio_ =
        MakeRadio(title_scroll_group_, "scroll_once_radio_", "Once", {10, 22, 180, 20});
    scroll_continuously_radio_ = MakeRadio(title_scroll_group_, "scroll_continuously_radio_",
                                           "Continuously", {10, 46, 180, 20});

    QGroupBox* sound = MakeFrame(page, "sound_group", "Sound Options", {6, 92, 400, 114});
    normalize_check_ =
        MakeCheckBox(sound, "normalize_check_", "&Normalize output volume", {10, 18, 380, 20});
    reset_normalize_check_ =
        MakeCheckBox(sound, "reset_normalize_check_", "&Reset normalization state between songs",
                     {10, 38, 380, 20});
    fixed_volume_check_ =
        MakeCheckBox(sound, "fixed_volume_check_",
                     "Use fi&xed volume setting when specified in a .lst file", {10, 58, 380, 20});
    sample_rate_box_ = new QComboBox(sound);
    sample_rate_box_->setObjectName("sample_rate_box_");
    sample_rate_box_->setAccessibleName("Sample rate in Hz");
    sample_rate_box_->setGeometry(84, 82, 70, 22);
    for (const int32_t rate : kSampleRates) sample_rate_box_->addItem(QString::number(rate));
    MakeLabel(sound, "sample_rate_label", "Sample rate:", {10, 86, 72, 16}, sample_rate_box_);
    MakeLabel(sound, "hz_label", "Hz", {158, 86, 20, 16});
    stereo_mix_slider_ = new QSlider(Qt::Horizontal, sound);
    stereo_mix_slider_->setObjectName("stereo_mix_slider_");
    stereo_mix_slider_->setAccessibleName("Stereo mix in percent");
    stereo_mix_slider_->setGeometry(256, 80, 100, 28);
    stereo_mix_slider_->setRange(0, 100);
    stereo_mix_slider_->setSingleStep(5);
    stereo_mix_slider_->setPageStep(10);
    stereo_mix_slider_->setTickInterval(10);
    stereo_mix_slider_->setTickPosition(QSlider::TicksBelow);
    MakeLabel(sound, "stereo_mix_label", "Stereo mix:", {188, 86, 66, 16}, stereo_mix_slider_);
    stereo_mix_percent_label_ =
        MakeLabel(sound, "stereo_mix_percent_label_", "0%", {360, 86, 36, 16});

    list_mode_check_ =
        MakeCheckBox(page, "list_mode_check_", "Switch to &List Mode when a list file exists",
                     {12, 212, 266, 20});
    default_length_check_ = MakeCheckBox(page, "default_length_check_", "&Set", {12, 234, 50, 20});
    default_length_edit_ =
        MakeTimeEdit(page, "default_length_edit_", "mm:ss", QTime(0, 0, 1), QTime(0, 59, 59, 999),
                     "Default track length, minutes and seconds");
    default_length_edit_->setGeometry(64, 233, 58, 22);
    MakeLabel(page, "default_length_label", "for default track length", {126, 236, 150, 16});
    fade_out_check_ = MakeCheckBox(page, "fade_out_check_", "&Fade out for                 seconds",
                                   {12, 258, 266, 20});
    fade_out_check_->setAccessibleName("Fade out for the given seconds");
    // The seconds editor sits in the blank run of the check box's caption.
    const int caption_left =
        style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, fade_out_check_) +
        style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, fade_out_check_);
    const int blank_left =
        12 + caption_left + fade_out_check_->fontMetrics().horizontalAdvance("Fade out for ");
    fade_out_length_edit_ = MakeTimeEdit(page, "fade_out_length_edit_", "ss", QTime(0, 0, 2),
                                         QTime(0, 0, 30), "Fade-out length in seconds");
    fade_out_length_edit_->setGeometry(blank_left, 257, 42, 22);
    minimize_to_tray_check_ = MakeCheckBox(page, "minimize_to_tray_check_",
                                           "&Minimize to system tray", {12, 280, 266, 20});
    attach_list_window_check_ =
        MakeCheckBox(page, "attach_list_window_check_",
                     "&Attach the main window on the list window", {12, 302, 266, 20});

    QGroupBox* language = MakeFrame(page, "language_group", "Language", {282, 210, 124, 90});
    japanese_radio_ = MakeRadio(language, "japanese_radio_", "Japanese", {10, 18, 110, 20});
    english_radio_ = MakeRadio(language, "english_radio_", "English", {10, 40, 110, 20});
    chinese_radio_ = MakeRadio(language, "chinese_radio_", "Chinese (Simp)", {10, 62, 110, 20});

    connect(default_length_check_, &QCheckBox::toggled, this, &OptionsDialog::EnableDefaultLength);
    connect(stereo_mix_slider_, &QSlider::valueChanged, this, &OptionsDialog::ShowStereoMix);
    return page;
}

void OptionsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    program_.state.OptionsShown = true;
    // A restore from minimised is not a new showing.
    if (!event->spontaneous()) PrepareForShowing();
}

// A minimise hides the dialog spontaneously; it is still open.
void OptionsDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) program_.state.OptionsShown = false;
}

void OptionsDialog::PrepareForShowing() {
    PlaceOnMainWindowMonitor();
    FillControls();
    shown_sample_rate_ = program_.settings.SAMPLE_RATE;
    shown_language_ = program_.settings.LANGUAGE;
}

void OptionsDialog::PlaceOnMainWindowMonitor() {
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

void OptionsDialog::FillControls() {
    const Settings& settings = program_.settings;
    SetDirectoryRows(settings.ROM_PATH);
    SetWavFolder(settings.WAV_PATH);
    pattern_bytes_ = settings.WAV_FILENAME_FORMAT;
    pattern_shown_ = DecodeText(pattern_bytes_, settings.LANGUAGE);
    wav_name_pattern_edit_->setText(pattern_shown_);
    pattern_entered_text_ = pattern_shown_;

    for (const FlagBox& pair : kFlagBoxes) (this->*pair.box)->setChecked(settings.*pair.flag);
    (settings.KEEP_SCROLL ? scroll_continuously_radio_ : scroll_once_radio_)->setChecked(true);
    sample_rate_box_->setCurrentIndex(
        sample_rate_box_->findText(QString::number(settings.SAMPLE_RATE)));
    stereo_mix_slider_->setValue(settings.STEREO_MIX);

    const int32_t play_time_ms = settings.DEFAULT_PLAYTIME;
    if (play_time_ms >= 3600000) {
        play_time_shown_ = QTime(0, 59, 59);
        play_time_kept_ms_ = play_time_ms;
    } else if (play_time_ms < 1000) {
        play_time_shown_ = QTime(0, 0, 1);
        play_time_kept_ms_ = play_time_ms;
    } else {
        play_time_shown_ = PlayTimeShown(play_time_ms);
        play_time_kept_ms_.reset();
    }
    default_length_edit_->setTime(play_time_shown_);
    fade_out_length_edit_->setTime(QTime(0, 0, std::clamp(settings.FADEOUT_LENGTH / 1000, 2, 30)));

    for (const LanguageRadio& pair : kLanguageRadios)
        if (settings.LANGUAGE == pair.language) (this->*pair.radio)->setChecked(true);
    // The dependent controls follow even where a state did not change.
    EnableCustomWavName();
    EnableDefaultLength();
    ShowStereoMix();
}

void OptionsDialog::SetDirectoryRows(const std::vector<std::string>& directories) {
    rom_directory_list_->clear();
    for (const std::string& directory : directories) AddDirectoryRow(directory);
    UpdateDeleteButton();
}

void OptionsDialog::AddDirectoryRow(const std::string& directory) {
    // The row shows the folder in the list language's script; the bytes go
    // back unchanged.
    auto* item = new QListWidgetItem(DecodeText(directory, program_.settings.LANGUAGE));
    item->setData(Qt::UserRole, QByteArray::fromStdString(directory));
    rom_directory_list_->addItem(item);
}

void OptionsDialog::UpdateDeleteButton() {
    delete_directory_button_->setEnabled(rom_directory_list_->count() > 1);
}

void OptionsDialog::SetWavFolder(const std::string& folder) {
    wav_folder_bytes_ = folder;
    wav_folder_edit_->setText(DecodeText(folder, program_.settings.LANGUAGE));
}

void OptionsDialog::EnableCustomWavName() {
    const bool on = custom_wav_name_check_->isChecked();
    wav_name_pattern_edit_->setEnabled(on);
    QPalette palette = wav_name_pattern_edit_->palette();
    palette.setColor(QPalette::Base, on ? QApplication::palette().color(QPalette::Base)
                                        : QApplication::palette().color(QPalette::Button));
    wav_name_pattern_edit_->setPalette(palette);
}

void OptionsDialog::EnableDefaultLength() {
    const bool on = default_length_check_->isChecked();
    fade_out_check_->setEnabled(on);
    fade_out_length_edit_->setEnabled(on);
}

void OptionsDialog::ShowStereoMix() {
    stereo_mix_percent_label_->setText(QString::number(stereo_mix_slider_->value()) + "%");
}

void OptionsDialog::AddDirectory() {
    const std::optional<QString> folder = pick_folder_(
        this, QString::fromStdString(program_.state.AppDir), "Please choose ROM directory to add.");
    if (folder) AddDirectoryRow(FolderBytes(*folder));
}

void OptionsDialog::DeleteDirectory() {
    const int row = SelectedRow(rom_directory_list_);
    if (row < 0 || rom_directory_list_->count() <= 1) return;
    delete rom_directory_list_->takeItem(row);
    rom_directory_list_->clearSelection();
    UpdateDeleteButton();
}

void OptionsDialog::SwapWithRow(int offset) {
    const int row = SelectedRow(rom_directory_list_);
    const int other = row + offset;
    if (row < 0 || other < 0 || other >= rom_directory_list_->count()) return;
    QListWidgetItem* item = rom_directory_list_->takeItem(row);
    rom_directory_list_->insertItem(other, item);
    rom_directory_list_->setCurrentRow(other);
}

void OptionsDialog::MoveDirectoryUp() { SwapWithRow(-1); }

void OptionsDialog::MoveDirectoryDown() { SwapWithRow(+1); }

void OptionsDialog::BrowseWavFolder() {
    const std::optional<QString> folder =
        pick_folder_(this, QString::fromStdString(program_.state.AppDir),
                     "Please select WAV file output directory.");
    if (folder) SetWavFolder(FolderBytes(*folder));
}

bool OptionsDialog::CheckWavNamePattern() {
    if (WavPatternHasPlaceholder(wav_name_pattern_edit_->text().toStdString())) return true;
    MessageBoxes::Show(this, "Syntax Error", "Invalid wave file name syntax.  ",
                       MessageBoxes::Icon::Warning);
    wav_name_pattern_edit_->setText(pattern_entered_text_);
    // Queued: the focus is still moving away while this runs.
    if (wav_name_pattern_edit_->isEnabled())
        QMetaObject::invokeMethod(
            wav_name_pattern_edit_,
            [this] { wav_name_pattern_edit_->setFocus(Qt::OtherFocusReason); },
            Qt::QueuedConnection);
    return false;
}

void OptionsDialog::BeginDirectoryDrag(const QPoint& position) {
    const int row = rom_directory_list_->indexAt(position).row();
    if (row < 0) return;
    drag_row_ = row;
    drag_text_ = rom_directory_list_->item(row)->text();
    drag_saved_cursor_ = rom_directory_list_->viewport()->cursor();
    rom_directory_list_->viewport()->setCursor(Qt::ForbiddenCursor);
    rom_directory_list_->viewport()->update();
}

void OptionsDialog::DragDirectory(const QPoint& position) {
    const int row = rom_directory_list_->indexAt(position).row();
    const bool droppable = row >= 0 && row != drag_row_;
    rom_directory_list_->viewport()->setCursor(droppable ? Qt::DragMoveCursor
                                                         : Qt::ForbiddenCursor);
}

void OptionsDialog::EndDirectoryDrag(const QPoint& position) {
    const int from = drag_row_;
    const int target = rom_directory_list_->indexAt(position).row();
    drag_row_ = -1;
    drag_text_.clear();
    rom_directory_list_->viewport()->setCursor(drag_saved_cursor_);
    if (target >= 0 && target != from) {
        // The item carries the directory's bytes along with its text.
        QListWidgetItem* item = rom_directory_list_->takeItem(from);
        rom_directory_list_->insertItem(target, item);
        rom_directory_list_->setCurrentRow(target);
    }
    rom_directory_list_->viewport()->update();
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rom_directory_list_->viewport()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                BeginDirectoryDrag(static_cast<QMouseEvent*>(event)->position().toPoint());
                break;  // the list still selects the row
            case QEvent::MouseMove:
                if (Dragging()) {
                    // Kept from the list, so its selection stays on the dragged row.
                    DragDirectory(static_cast<QMouseEvent*>(event)->position().toPoint());
                    return true;
                }
                break;
            case QEvent::MouseButtonRelease:
                if (Dragging())
                    EndDirectoryDrag(static_cast<QMouseEvent*>(event)->position().toPoint());
                break;
            default:
                break;
        }
    } else if (watched == wav_name_pattern_edit_) {
        // A change of the active window is neither entering nor leaving the field.
        const auto reason = [event] { return static_cast<QFocusEvent*>(event)->reason(); };
        const auto is_window_change = [&] {
            return reason() == Qt::ActiveWindowFocusReason || reason() == Qt::PopupFocusReason;
        };
        if (event->type() == QEvent::FocusIn && !is_window_change())
            pattern_entered_text_ = wav_name_pattern_edit_->text();
        else if (event->type() == QEvent::FocusOut && !is_window_change())
            CheckWavNamePattern();
    }
    return QDialog::eventFilter(watched, event);
}

void OptionsDialog::RestoreDefaults() {
    const Settings defaults;
    const int page = page_tabs_->currentIndex();
    for (const FlagBox& pair : kFlagBoxes)
        if (pair.page == page && pair.restored_by_defaults)
            (this->*pair.box)->setChecked(defaults.*pair.flag);
    if (page == kDirectoriesPage) {
        SetDirectoryRows(defaults.ROM_PATH);
        SetWavFolder(program_.state.DefaultWavPath.empty() ? defaults.WAV_PATH
                                                           : program_.state.DefaultWavPath);
        wav_name_pattern_edit_->setText(QString::fromStdString(defaults.WAV_FILENAME_FORMAT));
        EnableCustomWavName();
        return;
    }
    fade_out_length_edit_->setTime(QTime(0, 0, defaults.FADEOUT_LENGTH / 1000));
    default_length_edit_->setTime(PlayTimeShown(defaults.DEFAULT_PLAYTIME));
    // Unlike a new settings file, which scrolls continuously.
    scroll_once_radio_->setChecked(true);
    EnableDefaultLength();
}

void OptionsDialog::AcceptOptions() {
    // Enter presses OK without leaving the pattern field, so its check runs here.
    if (wav_name_pattern_edit_->hasFocus() && !CheckWavNamePattern()) return;
    ApplySettings();
    accept();
}

void OptionsDialog::ApplySettings() {
    Settings& settings = program_.settings;
    PlayerState& state = program_.state;
    EngineApi& engine = *program_.engine;

    {
        std::vector<std::string> directories;
        for (int row = 0; row < rom_directory_list_->count(); ++row)
            directories.push_back(
                rom_directory_list_->item(row)->data(Qt::UserRole).toByteArray().toStdString());
        settings.ROM_PATH = std::move(directories);
        settings.WAV_PATH = wav_folder_bytes_;
        settings.WAV_FILENAME_FORMAT =
            wav_name_pattern_edit_->text() == pattern_shown_
                ? pattern_bytes_
                : EncodeText(wav_name_pattern_edit_->text(), settings.LANGUAGE);
        StoreFlags(StoredOnOk::WithTheFolders);
    }
    emit pathsApplied();

    if (sample_rate_box_->currentIndex() >= 0)
        settings.SAMPLE_RATE = sample_rate_box_->currentText().toInt();
    settings.STEREO_MIX = stereo_mix_slider_->value();
    engine.SetOption(ARCSND_OPT_STEREO_MIX, settings.STEREO_MIX);
    if (normalize_check_->isChecked() != settings.NORMALIZE) {
        settings.NORMALIZE = normalize_check_->isChecked();
        emit normalizeChosen(settings.NORMALIZE);
    }
    if (fixed_volume_check_->isChecked() != settings.USE_FIXEDVOLUME) {
        settings.USE_FIXEDVOLUME = fixed_volume_check_->isChecked();
        if (settings.USE_FIXEDVOLUME && state.ListFixedVolume != -1) emit normalizeChosen(false);
    }
    StoreFlags(StoredOnOk::AmongTheOptions);
    engine.SetOption(ARCSND_OPT_KEEP_NORMALIZE, settings.RESET_NORMALIZE ? 0 : 1);
    emit listModeChosen(state.ListMode);
    if (hexadecimal_check_->isChecked() != settings.HEXADECIMAL) {
        settings.HEXADECIMAL = hexadecimal_check_->isChecked();
        emit hexNumberChosen(settings.HEXADECIMAL);
    }
    const QTime play_time = default_length_edit_->time();
    if (play_time_kept_ms_ && play_time == play_time_shown_)
        settings.DEFAULT_PLAYTIME = *play_time_kept_ms_;
    else
        settings.DEFAULT_PLAYTIME = play_time.minute() * 60000 + play_time.second() * 1000;
    settings.FADEOUT_LENGTH = fade_out_length_edit_->time().second() * 1000;
    settings.KEEP_SCROLL = scroll_continuously_radio_->isChecked();
    for (const LanguageRadio& pair : kLanguageRadios) {
        if ((this->*pair.radio)->isChecked()) {
            settings.LANGUAGE = pair.language;
            break;
        }
    }

    const std::string notice =
        RestartNotice(shown_sample_rate_, settings.SAMPLE_RATE, shown_language_, settings.LANGUAGE);
    if (!notice.empty())
        MessageBoxes::Show(this, "Option changed", QString::fromStdString(notice),
                           MessageBoxes::Icon::Information);
    if (!settings.MINIMIZE_TO_SYSTRAY) emit minimizeToTrayTurnedOff();
    StoreFlags(StoredOnOk::AfterTheNotice);
}

void OptionsDialog::StoreFlags(StoredOnOk when) {
    for (const FlagBox& pair : kFlagBoxes)
        if (pair.stored == when) program_.settings.*pair.flag = (this->*pair.box)->isChecked();
}

void OptionsDialog::done(int result) {
    if (Dragging()) {
        drag_row_ = -1;
        rom_directory_list_->viewport()->setCursor(drag_saved_cursor_);
    }
    program_.settings.OPTION_TAB = page_tabs_->currentIndex();
    QDialog::done(result);
}
