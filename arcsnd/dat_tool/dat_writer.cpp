// SPDX-License-Identifier: GPL-3.0-or-later
#include "dat_writer.h"

#include "pack/pack_board.h"

#include <cstdio>

std::string XmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

namespace {

void AppendElement(std::string& out, std::string_view indent, std::string_view tag,
                   std::string_view text) {
    out += indent;
    out += '<';
    out += tag;
    out += '>';
    out += XmlEscaped(text);
    out += "</";
    out += tag;
    out += ">\n";
}

std::string CrcText(uint32_t crc) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", crc);
    return text;
}

}  // namespace

std::string FormatLogiqxDat(std::string_view dat_name, const std::vector<Pack>& packs) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
        "\"http://www.logiqx.com/Dats/datafile.dtd\">\n"
        "<datafile>\n"
        "\t<header>\n";
    AppendElement(out, "\t\t", "name", dat_name);
    AppendElement(out, "\t\t", "description", std::string(dat_name) + " (game music packs)");
    AppendElement(out, "\t\t", "author", kDatAuthor);
    out += "\t</header>\n";
    for (const Pack& pack : packs) {
        out += "\t<game name=\"" + XmlEscaped(pack.set_name) + "\">\n";
        AppendElement(out, "\t\t", "description", pack.description);
        AppendElement(out, "\t\t", "year", pack.year);
        AppendElement(out, "\t\t", "manufacturer", pack.maker);
        // The engine's board for the game, known before it opens the zip.
        AppendElement(out, "\t\t", arcsnd::kDatSystemElement, pack.system);
        AppendElement(out, "\t\t", arcsnd::kDatHardwareElement, pack.hardware);
        for (const PackFile& file : pack.files) {
            out += "\t\t<rom name=\"" + XmlEscaped(file.name) + "\" size=\"" +
                   std::to_string(file.size) + "\" crc=\"" + CrcText(file.crc) + "\"/>\n";
        }
        out += "\t</game>\n";
    }
    out += "</datafile>\n";
    return out;
}
