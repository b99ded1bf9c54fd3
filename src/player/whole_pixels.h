// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>

class QPainter;

// The player's bitmaps on a scaled screen. Each bitmap pixel becomes a square
// of whole device pixels, repeated rather than smoothed, so that segments,
// bars and icons keep hard edges and the theme's colours only.

// Device pixels per bitmap pixel on a screen of `device_pixel_ratio`: the
// ratio rounded, at least 1. At 1.5 the doubled bitmap is fitted by nearest
// pixels.
int WholePixelFactor(qreal device_pixel_ratio);

// Draws the part `area` of `image` at the same place on `painter`'s device.
void DrawWholePixels(QPainter& painter, const QImage& image, const QRect& area);

// Draws all of `pixmap` at the device's top left.
void DrawWholePixels(QPainter& painter, const QPixmap& pixmap);
