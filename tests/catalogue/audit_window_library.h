// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QString>
#include <QWidget>

#include "audit_fixtures.h"
#include "model/program.h"
#include "test_files.h"

// Failures show texts, not bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// A program whose engine lists `games` (as FakeGame tables) and whose ROM
// directory is AppDir + "roms", empty at first. Titles are the set names, so
// the browser lists the sets in name order.
class AuditProgram {
public:
    explicit AuditProgram(std::vector<audit_fixtures::FakeGame> games) {
        auto engine = std::make_unique<audit_fixtures::FakeEngine>();
        engine->games = std::move(games);
        program.catalogue = audit_fixtures::CatalogueOf(*engine);
        for (GameRecord& set : program.catalogue.games) set.Desc = set.SortDesc = set.Zip;
        program.engine = std::move(engine);
        program.state.AppDir = app.AppDir();
        app.MakeDir("roms");
    }

    std::string RomPath(const std::string& zip) const { return app.AppDir() + "roms/" + zip; }

    void WriteZip(const std::string& zip, const audit_fixtures::ZipContents& entries) const {
        if (!audit_fixtures::WriteZip(RomPath(zip), entries)) throw std::runtime_error(zip);
    }

    std::vector<RomStatus> Statuses() const {
        std::vector<RomStatus> statuses;
        for (const GameRecord& set : program.catalogue.games) statuses.push_back(set.Status);
        return statuses;
    }

    TempAppDir app;
    Program program;
    QWidget
        owner;  // the player window's place: RomBrowserWindow and RomInfoWindow are its children
};
