// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <string_view>

namespace {

// The parser with the program's options, shared by the answers below.
struct ProgramOptions {
    ProgramOptions() {
        parser.setApplicationDescription(QCoreApplication::translate(
            "main", "A player and ROM-set browser for arcade game music."));
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(load);
    }
    QCommandLineParser parser;
    const QCommandLineOption help{QStringList{"h", "help"},
                                  QCoreApplication::translate("main", "Show this help.")};
    const QCommandLineOption version{QStringList{"v", "version"},
                                     QCoreApplication::translate("main", "Show the version.")};
    const QCommandLineOption load{
        QStringList{"l", "load"},
        QCoreApplication::translate("main",
                                    "Load the game of ROM set SET (its zip's name without "
                                    ".zip); a running copy loads it instead."),
        "SET"};
};

}  // namespace

bool IsSetNameText(const QString& text) {
    if (text.isEmpty() || text.size() > kMaxSetNameLength) return false;
    for (const QChar character : text)
        if (character.category() == QChar::Other_Control || character == '/') return false;
    return true;
}

std::optional<int> AnswerCommandLine(const QStringList& arguments) {
    ProgramOptions options;
    QCommandLineParser& parser = options.parser;
    // Qt's own options (-platform, -style, ...) were taken out by QApplication.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "wicket: %s\nTry 'wicket --help'.\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "wicket: unexpected argument '%s'\nTry 'wicket --help'.\n",
                     qPrintable(parser.positionalArguments().first()));
        return 2;
    }
    if (parser.isSet(options.help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(options.version)) {
        std::printf("%s\n", WICKET_CAPTION);
        return 0;
    }
    if (parser.isSet(options.load) && !IsSetNameText(parser.value(options.load))) {
        std::fprintf(stderr, "wicket: '%s' is not a ROM set name\nTry 'wicket --help'.\n",
                     qPrintable(parser.value(options.load)));
        return 2;
    }
    return std::nullopt;
}

QString SetToLoad(const QStringList& arguments) {
    ProgramOptions options;
    if (!options.parser.parse(arguments)) return {};
    return options.parser.value(options.load);
}

bool AsksOnlyForText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "-h" || argument == "--help" || argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}
