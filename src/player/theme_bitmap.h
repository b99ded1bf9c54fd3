// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include <optional>

#include "player/theme_file.h"

class QIODevice;

// A theme's bitmap, or why there is none.
struct LoadedBitmap {
    QImage image;
    std::optional<BitmapFault> fault;
};

// Reads a BMP image from `device`, which is open for reading; anything that
// does not decode as a BMP is Invalid. A palette image gets a full colour
// table: pixel values its file's table does not cover show black.
LoadedBitmap ReadThemeBitmap(QIODevice& device);

// Reads the BMP file at `path`: NotFound when it cannot be opened.
LoadedBitmap LoadThemeBitmap(const QString& path);
