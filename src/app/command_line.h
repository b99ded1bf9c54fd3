// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The program's command line: --help and --version answer on standard output
// and end the run before any window or the single-instance socket exists; an
// unknown option or argument, or a --load value that cannot be a set name,
// ends it with status 2 and a message on standard error. Returns the exit
// status when the run should end, else nothing.
std::optional<int> AnswerCommandLine(const QStringList& arguments);

// The set --load names, empty when none. Whether the catalogue has it is
// decided once the engine is there.
QString SetToLoad(const QStringList& arguments);

// Longer set names are refused at once, on the command line as on the socket.
inline constexpr int kMaxSetNameLength = 200;

// True when `text` could be a set name: not empty, at most kMaxSetNameLength
// characters, no control character and no '/'.
bool IsSetNameText(const QString& text);

// True when argv asks for --help or --version, which need no display.
bool AsksOnlyForText(int argc, char** argv);
