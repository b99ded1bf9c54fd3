// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/language.h"

#include <QString>

#include <string>
#include <string_view>

// Text from the user's files (track lists, title tables) is kept as bytes and
// decoded only to be shown. Valid UTF-8 is taken as UTF-8; anything else is in
// the code page of the list language: windows-1252 (EN), CP932 (JP, Shift-JIS
// as Windows writes it) or GBK (CN).
QString DecodeText(std::string_view bytes, Language language);

// The reverse: the language's code page, or UTF-8 when the text has a
// character that code page lacks, so that DecodeText gives the text back.
std::string EncodeText(const QString& text, Language language);
