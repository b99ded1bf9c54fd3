// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The built-in icon strip of the three switches: 132 x 28 pixels, 24 bits,
// six cells of 22 x 28: NORM on, off; LIST on, off; AUTO on, off. Each cell
// shows a symbol (a loudspeaker with waves, a stack of cards with a note, two
// arrows chasing each other) over its caption; switched-on cells are drawn in
// dark ink, switched-off ones faded, on the built-in panel colour.
QImage DrawIconStrip();
