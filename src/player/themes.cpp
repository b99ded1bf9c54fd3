// SPDX-License-Identifier: GPL-3.0-or-later
// Themes of the player and track list windows: colours, glyph strips and the
// background picture, from a folder under "theme" or built in.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <optional>
#include <thread>

#include "platform/file_locations.h"
#include "platform/message_boxes.h"
#include "player/digit_compose.h"
#include "player/player_window.h"
#include "player/theme_bitmap.h"
#include "resources/builtin_glyphs.h"

namespace {

// The three glyph strips of a theme.
struct GlyphStrips {
    QImage digits;
    QImage level;
    QImage icons;
};

GlyphStrips BuiltInStrips() {
    return {QImage(kDigits3Resource), QImage(kLevel3Resource), QImage(kIcons3Resource)};
}

void SetTextColor(QWidget* widget, uint32_t color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, PlatformColor(color));
    widget->setPalette(palette);
}

// A box shape: outline of `pen_width` pixels inside its bounds over a solid
// fill. A width of 0 still draws a one-pixel outline, as pens do.
void PaintBox(QFrame* box, uint32_t pen, int32_t pen_width, uint32_t brush) {
    box->setStyleSheet(QString("QFrame { background-color: %1; border: %2px solid %3; }")
                           .arg(PlatformColor(brush).name())
                           .arg(std::max(1, pen_width))
                           .arg(PlatformColor(pen).name()));
}

// The panel's colour, bevel shades included.
void SetPanelColor(QWidget* panel, uint32_t color) {
    const QPalette derived(PlatformColor(color));
    QPalette palette = panel->palette();
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::Button, QPalette::Light, QPalette::Midlight, QPalette::Mid,
          QPalette::Dark, QPalette::Shadow})
        palette.setColor(role, derived.color(role));
    panel->setPalette(palette);
}

}  // namespace

void PlayerWindow::ApplyTheme() {
    // At start-up no theme is there to keep: a saved one that applies nothing
    // gives way to the built-in look, and is not tried again at the next start.
    if (!Theme(QFile::decodeName(QByteArray::fromStdString(settings_.THEME)))) Theme({});
}

bool PlayerWindow::Theme(const QString& requested) {
    ThemeValues values;
    QString name = requested;
    // Only a folder right under "theme" is a theme: a name that would lead
    // elsewhere is taken as missing. The user's own theme of a name comes first.
    const std::string relative = "theme/" + QFile::encodeName(name).toStdString();
    const QDir themes(QString::fromStdString(
        (IsPlainFolderName(name) ? FirstFolderHolding(DataFolders(state_), relative)
                                 : state_.AppDir) +
        "theme"));
    if (!name.isEmpty() && (!IsPlainFolderName(name) || !QFileInfo(themes.filePath(name)).isDir()))
        name.clear();
    settings_.THEME = QFile::encodeName(name).toStdString();

    QImage back_picture;
    GlyphStrips strips;
    if (name.isEmpty()) {
        strips = BuiltInStrips();
        SetBoxesShown(true);
    } else {
        const QDir folder(themes.filePath(name));
        QFile colors(folder.filePath("colors.ini"));
        if (!colors.open(QIODevice::ReadOnly)) {
            MessageBoxes::Show(this, kThemeErrorCaption, MissingThemeFileMessage(name),
                               MessageBoxes::Icon::Warning);
            return Theme({});
        }
        const ThemeFileResult read = ReadThemeValues(colors.readAll());
        colors.close();
        if (read.bad_line != 0) {
            // The previous theme stays whole: nothing of this one is applied.
            MessageBoxes::Show(this, kThemeErrorCaption, BadThemeValueMessage(read.bad_line, name),
                               MessageBoxes::Icon::Error);
            return false;
        }
        values = read.values;

        // A back.bmp that cannot be read leaves the boxes to form the panel.
        if (folder.exists("back.bmp"))
            back_picture = LoadThemeBitmap(folder.filePath("back.bmp")).image;
        SetBoxesShown(back_picture.isNull());

        const struct {
            const char* file_name;
            QImage* strip;
        } files[] = {
            {"digits.bmp", &strips.digits},
            {"level.bmp", &strips.level},
            {"icons.bmp", &strips.icons},
        };
        for (const auto& file : files) {
            LoadedBitmap loaded = LoadThemeBitmap(folder.filePath(file.file_name));
            if (loaded.fault) {
                MessageBoxes::Show(this, kThemeErrorCaption,
                                   BadThemeBitmapMessage(file.file_name, *loaded.fault, name),
                                   MessageBoxes::Icon::Error);
                return Theme({});
            }
            *file.strip = std::move(loaded.image);
        }
    }

    // The meter thread composes from LevelStrip under its lock: stop its
    // drawing, wait for a frame in progress (letting a DrawMeter it waits for
    // run meanwhile) and swap the strips while holding the lock.
    const bool was_suspended = DisplaySuspended.exchange(true);
    {
        std::unique_lock strip_lock(LevelStrip.canvas_lock, std::try_to_lock);
        while (!strip_lock.owns_lock()) {
            QCoreApplication::processEvents();
            std::this_thread::yield();
            strip_lock.try_lock();
        }
        LevelStrip.image = strips.level.convertToFormat(QImage::Format_RGB32);
    }
    DisplaySuspended = was_suspended;
    SetSwitchIconStrip(strips.icons);

    QImage picture(background_image_->size(), QImage::Format_RGB888);
    if (back_picture.isNull()) {
        picture.fill(PlatformColor(values.MW_BGCOLOR));
    } else {
        // A picture smaller than background_image_ leaves the panel's colour around it.
        picture.fill(PlatformColor(values.MW_FRAMECOLOR));
        QPainter painter(&picture);
        painter.drawImage(0, 0, back_picture);
    }
    background_image_->setPixmap(QPixmap::fromImage(picture));

    ApplyThemeColors(values);

    DisplayTheme display;
    display.DIGIT_WIDTH = values.DIGIT_WIDTH;
    display.COLON_WIDTH = values.COLON_WIDTH;
    display.DIGIT_BLEND = values.DIGIT_BLEND;
    display.SUBTRACT_BLEND = values.SUBTRACT_BLEND;
    display.TB_BGCOLOR = values.TB_BGCOLOR;
    display.TB_SONGCOLOR = values.TB_SONGCOLOR;
    SetDisplayTheme(display, strips.digits, picture);
    BufferDigits();
    DrawDigits();
    SetSongLabel(SongLine(), false);

    emit trackListColorsChanged(TrackListColorsOf(values));
    return true;
}

void PlayerWindow::SetBoxesShown(bool shown) {
    for (QFrame* box : {info_box_, level_box_, title_box_}) box->setHidden(!shown);
}

void PlayerWindow::ApplyThemeColors(const ThemeValues& values) {
    SetPanelColor(display_panel_, values.MW_FRAMECOLOR);
    PaintBox(level_box_, values.LV_BORDERCOLOR, 1, values.LV_BGCOLOR);
    PaintBox(title_box_, values.TB_BORDERCOLOR, values.TB_BORDERWIDTH, values.TB_BGCOLOR);
    PaintBox(info_box_, values.IB_BORDERCOLOR, values.IB_BORDERWIDTH, values.IB_BGCOLOR);
    SetTextColor(game_title_label_, values.TB_DESCCOLOR);
    for (QLabel* caption :
         {maker_caption_, system_caption_, hardware_caption_, file_caption_, parent_caption_})
        SetTextColor(caption, values.IB_LABELCOLOR);
    for (QLabel* detail : {maker_label_, system_label_, hardware_label_, zip_label_, parent_label_})
        SetTextColor(detail, values.IB_DESCCOLOR);
}
