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

void TForm1::ApplyTheme() { Theme(QFile::decodeName(QByteArray::fromStdString(settings_.THEME))); }

void TForm1::Theme(const QString& requested) {
    ThemeValues values;
    QString name = requested;
    const QDir themes(QString::fromStdString(state_.AppDir) + "theme");
    // Only a folder right under "theme" is a theme: a name that would lead
    // elsewhere is taken as missing.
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
            Theme({});
            return;
        }
        const ThemeFileResult read = ReadThemeValues(colors.readAll());
        colors.close();
        if (read.bad_line != 0) {
            // The previous theme stays whole: nothing of this one is applied.
            MessageBoxes::Show(this, kThemeErrorCaption, BadThemeValueMessage(read.bad_line, name),
                               MessageBoxes::Icon::Error);
            return;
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
                Theme({});
                return;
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
    IconStrip = strips.icons;
    DisplaySuspended = was_suspended;

    SetNormalize(state_.Normalizing);
    SetListMode(state_.ListMode);
    SetAutoMove(settings_.AUTO_MOVE_ON);

    QImage picture(Image4->size(), QImage::Format_RGB888);
    if (back_picture.isNull()) {
        picture.fill(PlatformColor(values.MW_BGCOLOR));
    } else {
        // A picture smaller than Image4 leaves the panel's colour around it.
        picture.fill(PlatformColor(values.MW_FRAMECOLOR));
        QPainter painter(&picture);
        painter.drawImage(0, 0, back_picture);
    }
    Image4->setPixmap(QPixmap::fromImage(picture));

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
    SetSongLabel(SongLine, false);

    if (apply_track_list_colors) apply_track_list_colors(TrackListColorsOf(values));
}

void TForm1::SetBoxesShown(bool shown) {
    for (QFrame* box : {Shape1, Shape2, Shape3}) box->setHidden(!shown);
}

void TForm1::ApplyThemeColors(const ThemeValues& values) {
    SetPanelColor(Panel1, values.MW_FRAMECOLOR);
    PaintBox(Shape2, values.LV_BORDERCOLOR, 1, values.LV_BGCOLOR);
    PaintBox(Shape3, values.TB_BORDERCOLOR, values.TB_BORDERWIDTH, values.TB_BGCOLOR);
    PaintBox(Shape1, values.IB_BORDERCOLOR, values.IB_BORDERWIDTH, values.IB_BGCOLOR);
    SetTextColor(lblDesc, values.TB_DESCCOLOR);
    for (QLabel* caption : {Label1, Label6, Label5, Label2, Label4})
        SetTextColor(caption, values.IB_LABELCOLOR);
    for (QLabel* detail : {lblMaker, lblSystem, lblHardware, lblZip, lblParent})
        SetTextColor(detail, values.IB_DESCCOLOR);
}
