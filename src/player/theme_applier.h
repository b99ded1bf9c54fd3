// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <vector>

#include "player/display_theme.h"
#include "player/theme_file.h"

class QFrame;
class QLabel;
class QWidget;
struct Program;

// What a theme paints directly: the display panel's colour, background
// picture, boxes and texts, and the meter's glyph strip.
struct ThemedParts {
    QWidget* panel = nullptr;
    QLabel* background_image = nullptr;  // the picture is made at its size
    QFrame* level_box = nullptr;
    QFrame* title_box = nullptr;
    QFrame* info_box = nullptr;
    QLabel* game_title_label = nullptr;
    std::vector<QLabel*> captions;  // "Manufacturer:", ...
    std::vector<QLabel*> details;   // the loaded game's values
    QImage* level_strip = nullptr;  // RGB32
};

// Loads a theme (colours, digit, level and icon strips, background picture)
// from a folder under "theme", or the built-in one, and applies it to the
// parts it was given; what others draw from it is sent by signals. A theme's
// faults are shown over `window`.
class ThemeApplier : public QObject {
    Q_OBJECT

public:
    ThemeApplier(QWidget& window, Program& program, ThemedParts parts);

    // At start-up no theme is there to keep: a saved THEME that applies
    // nothing gives way to the built-in look, and is not tried again at the
    // next start.
    void ApplySaved();
    // Applies the theme in folder `name` under "theme", or the built-in one
    // for an empty name (or one that names no plain folder there). False when
    // a bad colour value left everything as it was.
    bool Apply(const QString& name);

signals:
    // The switch icons' six 22 x 28 cells (on, off for normalization, list
    // mode, automatic advance).
    void switchIconsChanged(const QImage& strip);
    // The read-outs' values, glyph strip and the background behind them.
    void displayThemeChanged(const DisplayTheme& theme, const QImage& digit_strip,
                             const QImage& background_picture);
    // The list's colours and its frame's.
    void trackListColorsChanged(const TrackListColors& colors);

private:
    void SwapLevelStrip(const QImage& level_strip);
    void SetBoxesShown(bool shown);
    void ApplyColors(const ThemeValues& values);

    QWidget& window_;
    Program& program_;
    ThemedParts parts_;
};
