// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/audit_report.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/text_codec.h"

namespace {

// The texts of the detailed audit's status column, which is all it keeps of
// what it found.
constexpr std::string_view kOk = "OK";
constexpr std::string_view kOkInParent = "OK in parent";
constexpr std::string_view kNotFound = "Not found";
constexpr std::string_view kWrongCrc = "Wrong CRC: ";
constexpr std::string_view kInParentSuffix = " in parent";
constexpr std::string_view kCorruptedSuffix = " may be corrupted!!";

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string Utf8Of(const std::string& bytes, Language language) {
    return DecodeText(bytes, language).toUtf8().toStdString();
}

std::string Hex(uint32_t crc, const char* format) {
    char text[9];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(crc));
    return text;
}

std::string ProblemText(const AuditProblem& problem) {
    switch (problem.kind) {
        case AuditProblemKind::Missing:
            return "missing";
        case AuditProblemKind::WrongCrc:
            return "wrong CRC: found " + problem.found_crc + ", expected " +
                   Hex(problem.expected_crc, "%08X") +
                   (problem.in_parent_zip ? " (in the parent's zip)" : "");
        case AuditProblemKind::OnlyInParent:
            return "found only in the parent";
        case AuditProblemKind::UnreadableZip:
            return "unreadable zip";
    }
    return {};
}

bool BelongsInFixdat(const AuditProblem& problem) {
    return problem.kind == AuditProblemKind::Missing || problem.kind == AuditProblemKind::WrongCrc;
}

// Text for an XML attribute or element. Control characters other than tab
// and line breaks cannot stand in XML 1.0 at all and are left out.
std::string XmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            case '\t':
                escaped += "&#9;";
                break;
            case '\n':
                escaped += "&#10;";
                break;
            case '\r':
                escaped += "&#13;";
                break;
            default:
                if (static_cast<unsigned char>(c) >= 0x20) escaped += c;
        }
    }
    return escaped;
}

// A report field stays on its line and in its column.
std::string OneField(std::string_view text) {
    std::string field(text);
    for (char& c : field) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return field;
}

}  // namespace

int32_t AuditFindings::ProblemCount() const {
    int32_t count = 0;
    for (const SetFindings& set : sets) count += static_cast<int32_t>(set.problems.size());
    return count;
}

std::vector<AuditProblem> ProblemsOf(const DetailedAudit& audit) {
    std::vector<AuditProblem> problems;
    if (EndsWith(audit.warning, kCorruptedSuffix)) {
        AuditProblem unreadable;
        unreadable.kind = AuditProblemKind::UnreadableZip;
        unreadable.file = audit.warning.substr(0, audit.warning.size() - kCorruptedSuffix.size());
        problems.push_back(std::move(unreadable));
    }
    for (const RomFileInfo& file : audit.files) {
        const std::string_view status = file.StatusText;
        AuditProblem problem;
        if (status == kOk) continue;
        if (status == kOkInParent) {
            problem.kind = AuditProblemKind::OnlyInParent;
        } else if (status == kNotFound) {
            problem.kind = AuditProblemKind::Missing;
        } else if (status.substr(0, kWrongCrc.size()) == kWrongCrc) {
            problem.kind = AuditProblemKind::WrongCrc;
            problem.in_parent_zip = EndsWith(status, kInParentSuffix);
            std::string_view found = status.substr(kWrongCrc.size());
            if (problem.in_parent_zip) found.remove_suffix(kInParentSuffix.size());
            problem.found_crc = std::string(found);
        } else {
            continue;
        }
        problem.file = file.Name;
        problem.expected_crc = file.CRC;
        problem.size = file.Size;
        problems.push_back(std::move(problem));
    }
    return problems;
}

AuditFindings AuditListedSets(GameCatalogue& catalogue, EngineApi& engine,
                              const std::vector<std::string>& rom_dirs,
                              const std::vector<int32_t>& games, Language language,
                              const std::function<bool(int32_t audited)>& go_on) {
    AuditFindings findings;
    for (const int32_t game : games) {
        if (go_on && !go_on(findings.audited_sets)) break;
        const DetailedAudit audit = AuditSetDetailed(catalogue, engine, rom_dirs, game);
        if (audit.AuditedGame < 0) continue;
        ++findings.audited_sets;
        std::vector<AuditProblem> problems = ProblemsOf(audit);
        if (problems.empty()) continue;
        SetFindings set;
        set.set_name = Utf8Of(audit.set_name, language);
        set.description = Utf8Of(catalogue.games[static_cast<size_t>(game)].Desc, language);
        for (AuditProblem& problem : problems) problem.file = Utf8Of(problem.file, language);
        set.problems = std::move(problems);
        findings.sets.push_back(std::move(set));
    }
    return findings;
}

std::string AuditReportText(const AuditFindings& findings, const std::string& audited_when) {
    std::string text = "# Wicket audit report, " + audited_when + "\n";
    text += "# " + std::to_string(findings.audited_sets) + " sets audited, " +
            std::to_string(findings.sets.size()) + " with problems, " +
            std::to_string(findings.ProblemCount()) + " problems\n";
    text += "# set\tfile\tproblem\n";
    for (const SetFindings& set : findings.sets) {
        for (const AuditProblem& problem : set.problems) {
            text += OneField(set.set_name) + "\t" + OneField(problem.file) + "\t" +
                    ProblemText(problem) + "\n";
        }
    }
    return text;
}

std::string FixdatXml(const AuditFindings& findings, const std::string& name,
                      const std::string& description) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
        "\"http://www.logiqx.com/Dats/datafile.dtd\">\n"
        "<datafile>\n"
        "\t<header>\n";
    xml += "\t\t<name>" + XmlEscaped(name) + "</name>\n";
    xml += "\t\t<description>" + XmlEscaped(description) + "</description>\n";
    xml += "\t</header>\n";
    for (const SetFindings& set : findings.sets) {
        std::string roms;
        for (const AuditProblem& problem : set.problems) {
            if (!BelongsInFixdat(problem)) continue;
            roms += "\t\t<rom name=\"" + XmlEscaped(problem.file) + "\" size=\"" +
                    std::to_string(std::max(problem.size, 0)) + "\"";
            // A file matched by name has no CRC to ask for.
            if (problem.expected_crc != 0) {
                roms += " crc=\"" + Hex(problem.expected_crc, "%08x") + "\"";
            }
            roms += "/>\n";
        }
        if (roms.empty()) continue;
        const std::string& title = set.description.empty() ? set.set_name : set.description;
        xml += "\t<game name=\"" + XmlEscaped(set.set_name) + "\">\n";
        xml += "\t\t<description>" + XmlEscaped(title) + "</description>\n";
        xml += roms;
        xml += "\t</game>\n";
    }
    xml += "</datafile>\n";
    return xml;
}
