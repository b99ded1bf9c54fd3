// SPDX-License-Identifier: GPL-3.0-or-later
// Themes of the player and track list windows: colours, glyph strips and the
// background picture, from a folder under "theme" or built in.
#include "player/theme_applier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <optional>

#include "model/program.h"
#include "platform/file_locations.h"
#include "platform/message_boxes.h"
#include "player/digit_compose.h"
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

ThemeApplier::ThemeApplier(QWidget& window, Program& program, ThemedParts parts)
    : QObject(&window), window_(window), program_(program), parts_(std::move(parts)) {
    setObjectName("theme_applier_");
}

void ThemeApplier::ApplySaved() {
    if (!Apply(QFile::decodeName(QByteArray::fromStdString(program_.settings.THEME)))) Apply({});
}

bool ThemeApplier::Apply(const QString& requested) {
    const PlayerState& state = program_.state;
    ThemeValues values;
    QString name = requested;
    // Only a folder right under "theme" is a theme: a name that would lead
    // elsewhere is taken as missing. The user's own theme of a name comes first.
    const std::string relative = "theme/" + QFile::encodeName(name).toStdString();
    const QDir themes(QString::fromStdString((IsPlainFolderName(name)
                                                  ? FirstFolderHolding(DataFolders(state), relative)
                                                  : state.AppDir) +
                                             "theme"));
    if (!name.isEmpty() && (!IsPlainFolderName(name) || !QFileInfo(themes.filePath(name)).isDir()))
        name.clear();
    program_.settings.THEME = QFile::encodeName(name).toStdString();

    QImage back_picture;
    GlyphStrips strips;
    if (name.isEmpty()) {
        strips = BuiltInStrips();
        SetBoxesShown(true);
    } else {
        const QDir folder(themes.filePath(name));
        QFile colors(folder.filePath("colors.ini"));
        if (!colors.open(QIODevice::ReadOnly)) {
            MessageBoxes::Show(&window_, kThemeErrorCaption, MissingThemeFileMessage(name),
                               MessageBoxes::Icon::Warning);
            return Apply({});
        }
        const ThemeFileResult read = ReadThemeValues(colors.readAll());
        colors.close();
        if (read.bad_line != 0) {
            // The previous theme stays whole: nothing of this one is applied.
            MessageBoxes::Show(&window_, kThemeErrorCaption,
                               BadThemeValueMessage(read.bad_line, name),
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
                MessageBoxes::Show(&window_, kThemeErrorCaption,
                                   BadThemeBitmapMessage(file.file_name, *loaded.fault, name),
                                   MessageBoxes::Icon::Error);
                return Apply({});
            }
            *file.strip = std::move(loaded.image);
        }
    }

    SwapLevelStrip(strips.level);
    emit switchIconsChanged(strips.icons);

    QImage picture(parts_.background_image->size(), QImage::Format_RGB888);
    if (back_picture.isNull()) {
        picture.fill(PlatformColor(values.MW_BGCOLOR));
    } else {
        // A picture smaller than the background image leaves the panel's colour around it.
        picture.fill(PlatformColor(values.MW_FRAMECOLOR));
        QPainter painter(&picture);
        painter.drawImage(0, 0, back_picture);
    }
    parts_.background_image->setPixmap(QPixmap::fromImage(picture));

    ApplyColors(values);

    DisplayTheme display;
    display.DIGIT_WIDTH = values.DIGIT_WIDTH;
    display.COLON_WIDTH = values.COLON_WIDTH;
    display.DIGIT_BLEND = values.DIGIT_BLEND;
    display.SUBTRACT_BLEND = values.SUBTRACT_BLEND;
    display.TB_BGCOLOR = values.TB_BGCOLOR;
    display.TB_SONGCOLOR = values.TB_SONGCOLOR;
    emit displayThemeChanged(display, strips.digits, picture);

    emit trackListColorsChanged(TrackListColorsOf(values));
    return true;
}

void ThemeApplier::SwapLevelStrip(const QImage& level_strip) {
    // The meter's frames run on this thread, so none is under way here; the
    // next one sees the new strip by its cache key.
    *parts_.level_strip = level_strip.convertToFormat(QImage::Format_RGB32);
}

void ThemeApplier::SetBoxesShown(bool shown) {
    for (QFrame* box : {parts_.info_box, parts_.level_box, parts_.title_box})
        box->setHidden(!shown);
}

void ThemeApplier::ApplyColors(const ThemeValues& values) {
    SetPanelColor(parts_.panel, values.MW_FRAMECOLOR);
    PaintBox(parts_.level_box, values.LV_BORDERCOLOR, 1, values.LV_BGCOLOR);
    PaintBox(parts_.title_box, values.TB_BORDERCOLOR, values.TB_BORDERWIDTH, values.TB_BGCOLOR);
    PaintBox(parts_.info_box, values.IB_BORDERCOLOR, values.IB_BORDERWIDTH, values.IB_BGCOLOR);
    SetTextColor(parts_.game_title_label, values.TB_DESCCOLOR);
    for (QLabel* caption : parts_.captions) SetTextColor(caption, values.IB_LABELCOLOR);
    for (QLabel* detail : parts_.details) SetTextColor(detail, values.IB_DESCCOLOR);
}
