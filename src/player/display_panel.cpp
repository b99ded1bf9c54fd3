// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/display_panel.h"

#include <QLabel>
#include <QPixmap>

#include "model/rom_list.h"
#include "platform/text_codec.h"
#include "player/readout_widget.h"
#include "player/song_readout.h"
#include "player/switch_icon.h"

namespace {

// x of each switch icon's cell in the icon strip.
constexpr int32_t kNormalizeOnCell = 0;
// The cells follow each other kIconWidth apart: on and off for normalization, list mode, then
// automatic advance. Off for list mode therefore starts at 3 × 22 = 66.
constexpr int32_t kNormalizeOffCell = 22;
constexpr int32_t kListModeOnCell = 44;
constexpr int32_t kListModeOffCell = 66;
constexpr int32_t kAutoMoveOnCell = 88;
constexpr int32_t kAutoMoveOffCell = 110;
constexpr int32_t kIconWidth = 22;
constexpr int32_t kIconHeight = 28;

// Labels are see-through, so the background picture shows around their text. Bold copies the
// label's current font and only adds weight.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect bounds,
                  bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(bounds);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

SwitchIcon* MakeSwitch(QWidget* parent, const char* name, const QString& accessible_name,
                       const QString& hint, QRect bounds) {
    // The accessible name is handed to the icon, and the hint becomes its tooltip.
    auto* icon = new SwitchIcon(accessible_name, parent);
    icon->setObjectName(name);
    icon->setGeometry(bounds);
    icon->setToolTip(hint);
    icon->setAttribute(Qt::WA_TranslucentBackground);
    return icon;
}

// Boxes are plain outlined frames; a theme reaches them through ThemedSurfaces.
QFrame* MakeBox(QWidget* parent, const char* name, QRect bounds) {
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setGeometry(bounds);
    box->setFrameShape(QFrame::Box);
    return box;
}

}  // namespace

DisplayPanel::DisplayPanel(QWidget& window) : QFrame(&window) {
    setObjectName("display_panel_");
    // The panel sits partly left of and above the window's origin, and children are placed
    // relative to the panel. The background at 30, 12 therefore lands near the window's 6, 3.
    setGeometry(-24, -9, 417, 176);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);

    // The background is made first because later siblings stack above earlier ones, so the boxes,
    // labels and switches lie over the picture.
    background_image_ = MakeLabel(this, "background_image_", {}, {30, 12, 377, 161});
    background_image_->setAutoFillBackground(true);
    level_box_ = MakeBox(this, "level_box_", {35, 16, 29, 151});
    info_box_ = MakeBox(this, "info_box_", {68, 95, 333, 72});
    title_box_ = MakeBox(this, "title_box_", {68, 49, 333, 42});
    normalize_switch_ = MakeSwitch(this, "normalize_switch_", "Normalization",
                                   "Click to toggle output normalization", {317, 17, 22, 28});
    list_mode_switch_ = MakeSwitch(this, "list_mode_switch_", "List mode",
                                   "Click to toggle List Mode (Num / key)", {345, 17, 22, 28});
    auto_move_switch_ = MakeSwitch(this, "auto_move_switch_", "Auto advance",
                                   "Click to toggle Auto Moving On (Num * key)", {373, 17, 22, 28});
    // The switches' clicks are passed on as the panel's own signals, so callers connect to the
    // panel and not to the icons.
    connect(normalize_switch_, &SwitchIcon::clicked, this, &DisplayPanel::normalizeClicked);
    connect(list_mode_switch_, &SwitchIcon::clicked, this, &DisplayPanel::listModeClicked);
    connect(auto_move_switch_, &SwitchIcon::clicked, this, &DisplayPanel::autoMoveClicked);

    song_readout_ = new ReadoutWidget(this);
    song_readout_->setObjectName("song_readout_");
    song_readout_->setGeometry(76, 20, 235, 22);
    game_title_label_ = MakeLabel(this, "game_title_label_", {}, {76, 55, 320, 17}, true);
    song_title_line_ = new ReadoutWidget(this);
    song_title_line_->setObjectName("song_title_line_");
    song_title_line_->setGeometry(76, 72, 319, 14);
    CreateDetails();

    // The readout is made last, once the two readout widgets, the background label and the title
    // box it draws on all exist.
    readout_ = std::make_unique<SongReadout>(song_readout_, song_title_line_, background_image_,
                                             title_box_);
}

// Defined here, where SongReadout is a complete type, so the unique_ptr can delete it.
DisplayPanel::~DisplayPanel() = default;

void DisplayPanel::CreateDetails() {
    maker_caption_ = MakeLabel(this, "maker_caption_", "Manufacturer:", {77, 100, 84, 14}, true);
    system_caption_ = MakeLabel(this, "system_caption_", "System:", {77, 116, 50, 14}, true);
    hardware_caption_ = MakeLabel(this, "hardware_caption_", "Hard:", {77, 132, 34, 14}, true);
    file_caption_ = MakeLabel(this, "file_caption_", "File:", {77, 148, 28, 14}, true);
    parent_caption_ = MakeLabel(this, "parent_caption_", "Parent:", {228, 148, 47, 14}, true);
    maker_label_ = MakeLabel(this, "maker_label_", {}, {162, 100, 231, 14});
    system_label_ = MakeLabel(this, "system_label_", {}, {129, 116, 267, 14});
    hardware_label_ = MakeLabel(this, "hardware_label_", {}, {112, 132, 287, 14});
    zip_label_ = MakeLabel(this, "zip_label_", {}, {106, 148, 104, 14});
    parent_label_ = MakeLabel(this, "parent_label_", {}, {276, 148, 114, 14});
    // The details are laid out for an 8-point face; a pixel size keeps the
    // captions inside their places whatever the desktop's font scale.
    QFont details_font("Tahoma");
    details_font.setPixelSize(10);
    for (QLabel* value : {maker_label_, system_label_, hardware_label_, zip_label_, parent_label_})
        value->setFont(details_font);
    // Bold is added only after the values have taken the font, since each setFont keeps its own
    // copy. The captions thus get the same face and pixel size, in bold.
    details_font.setBold(true);
    for (QLabel* caption :
         {maker_caption_, system_caption_, hardware_caption_, file_caption_, parent_caption_})
        caption->setFont(details_font);
}

// Every text is decoded for the language. Maker and year share one label, joined by a space.
void DisplayPanel::ShowGame(const GameRecord& game, Language language) {
    game_title_label_->setText(DecodeText(game.Desc, language));
    maker_label_->setText(DecodeText(game.Maker + " " + game.Year, language));
    system_label_->setText(DecodeText(game.System, language));
    hardware_label_->setText(DecodeText(game.Hardware, language));
    zip_label_->setText(DecodeText(game.Zip, language));
    parent_label_->setText(DecodeText(game.Parent, language));
}

// Read back from the label, so it is whatever ShowGame last set, and empty before any game.
QString DisplayPanel::ZipName() const { return zip_label_->text(); }

void DisplayPanel::ApplyLanguage(Language language) {
    QFont desc_font = game_title_label_->font();
    QFont song_font = song_title_line_->font();
    // The places start from the constructor's values on each call, so switching languages
    // repeatedly never piles up the shifts. English moves the title from y 55 to 53 and the song
    // line from 72 to 71; the other languages keep 55 and 72.
    QRect desc_bounds(76, 55, 320, 17);
    QRect song_bounds(76, 72, 319, 14);
    // A language without a case here keeps both current faces and gets the unshifted places.
    switch (language) {
        case Language::EN:
            desc_font.setFamily("Tahoma");
            desc_font.setBold(true);
            desc_bounds.translate(0, -2);
            song_font.setFamily("Tahoma");
            song_font.setPointSize(9);
            song_bounds.translate(0, -1);
            break;
        case Language::JP:
            desc_font.setFamily("MS PGothic");
            song_font.setFamily("MS PGothic");
            song_font.setPointSize(10);
            break;
        case Language::CN:
            desc_font.setFamily("SimSun");
            desc_font.setPointSize(10);
            song_font.setFamily("SimSun");
            song_font.setPointSize(10);
            break;
    }
    game_title_label_->setFont(desc_font);
    game_title_label_->setGeometry(desc_bounds);
    song_title_line_->setFont(song_font);
    song_title_line_->setGeometry(song_bounds);
}

ThemedParts DisplayPanel::ThemedSurfaces() {
    // Captions and details are listed in matching order, so index i pairs a caption with its
    // value. For example, index 3 is "File:" with the zip label.
    ThemedParts parts;
    parts.panel = this;
    parts.background_image = background_image_;
    parts.level_box = level_box_;
    parts.title_box = title_box_;
    parts.info_box = info_box_;
    parts.game_title_label = game_title_label_;
    parts.captions = {maker_caption_, system_caption_, hardware_caption_, file_caption_,
                      parent_caption_};
    parts.details = {maker_label_, system_label_, hardware_label_, zip_label_, parent_label_};
    return parts;
}

// Only stored: the switches keep their pictures until a Show function draws them again.
void DisplayPanel::SetIconStrip(const QImage& strip) { icon_strip_ = strip; }

void DisplayPanel::ShowNormalize(bool on) {
    // The picture and the checked state are set together, so what the icon shows and what it
    // reports agree.
    DrawSwitch(normalize_switch_, on ? kNormalizeOnCell : kNormalizeOffCell);
    normalize_switch_->SetChecked(on);
}

void DisplayPanel::ShowListMode(bool on, bool operable) {
    DrawSwitch(list_mode_switch_, on ? kListModeOnCell : kListModeOffCell);
    list_mode_switch_->SetChecked(on);
    list_mode_switch_->SetOperable(operable);
}

void DisplayPanel::ShowAutoMove(bool on) {
    DrawSwitch(auto_move_switch_, on ? kAutoMoveOnCell : kAutoMoveOffCell);
    auto_move_switch_->SetChecked(on);
}

// Only the pointer changes here; whether a click acts is set through ShowListMode.
void DisplayPanel::SetListModeClickable(bool clickable) {
    if (clickable)
        list_mode_switch_->setCursor(Qt::PointingHandCursor);
    else
        list_mode_switch_->unsetCursor();
}

void DisplayPanel::DrawSwitch(SwitchIcon* icon, int32_t cell_x) {
    // With no strip set, the icon's picture is cleared rather than cut from an empty image.
    if (icon_strip_.isNull()) {
        icon->SetPicture({});
        return;
    }
    // Cuts a 22 × 28 piece at cell_x. The automatic advance on cell, for example, takes columns 88
    // to 109.
    icon->SetPicture(QPixmap::fromImage(icon_strip_.copy(cell_x, 0, kIconWidth, kIconHeight)));
}
