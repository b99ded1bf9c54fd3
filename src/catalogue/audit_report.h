// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/rom_audit.h"
#include "platform/language.h"

// What the detailed audit of many sets found, for a text report and a fixdat
// (a Logiqx DAT of only the files a collection lacks, which ROM managers take
// to complete it).

enum class AuditProblemKind {
    Missing,        // no file with the expected CRC-32 (or name) in either zip
    WrongCrc,       // a file of the expected name holds other data
    OnlyInParent,   // found, but in the parent's zip rather than the set's own
    UnreadableZip,  // the set's or the parent's zip could not be read
};

struct AuditProblem {
    AuditProblemKind kind = AuditProblemKind::Missing;
    std::string file;            // the ROM file's name; the zip's file name for UnreadableZip
    uint32_t expected_crc = 0;   // 0: the file is matched by name
    int32_t size = 0;            // expected size in bytes
    std::string found_crc;       // WrongCrc: the CRC-32 of the file found, as the audit shows it
    bool in_parent_zip = false;  // WrongCrc: that file is in the parent's zip
};

struct SetFindings {
    std::string set_name;     // the engine's set name, UTF-8
    std::string description;  // the game's title, UTF-8
    std::vector<AuditProblem> problems;
};

struct AuditFindings {
    int32_t audited_sets = 0;
    std::vector<SetFindings> sets;  // only sets with a problem, in the order audited
    int32_t ProblemCount() const;
};

// The problems of one detailed audit, files in the engine's order, an
// unreadable zip first.
std::vector<AuditProblem> ProblemsOf(const DetailedAudit& audit);

// The detailed audit of each of `games` (catalogue indexes) in turn, as the
// ROM information window runs it: each game's Status and AvailableCount follow.
// `go_on` is asked before each set with the number audited so far; false stops
// the audit there, and the findings hold the sets audited until then.
AuditFindings AuditListedSets(GameCatalogue& catalogue, EngineApi& engine,
                              const std::vector<std::string>& rom_dirs,
                              const std::vector<int32_t>& games, Language language,
                              const std::function<bool(int32_t audited)>& go_on = {});

// The text report, UTF-8: a few lines starting with "#" that say what was
// audited, then one line per problem: set name, file name and what is wrong,
// separated by tabs.
std::string AuditReportText(const AuditFindings& findings, const std::string& audited_when);

// The fixdat: every set with a missing or wrong file, holding only those
// files with their expected size and CRC-32.
std::string FixdatXml(const AuditFindings& findings, const std::string& name,
                      const std::string& description);
