// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "catalogue/rom_audit.h"
#include "catalogue/set_rom_table.h"

#include "model/engine_api.h"
#include "model/rom_list.h"

// One set audited by a rescan.
struct SetAuditChange {
    int32_t game = 0;
    RomStatus old_status = RomStatus::Missing;
    RomStatus new_status = RomStatus::Missing;
};

// What the ROM browser shows while a rescan runs.
struct RescanReport {
    // The set about to be audited, for the status panels: its game number and
    // the progress "Auditing ROMs : %.1f %%" of it (see RescanPercent). In
    // the final report, after the last set audited, next_game is -1 and
    // percent is 0.
    int32_t next_game = -1;
    double percent = 0.0;
    int32_t audited = 0;    // sets audited so far: the progress bar's position
    int32_t available = 0;  // AvailableCount now
    // The sets audited since the previous report, in game order; their rows
    // need repainting. Every audited set is listed, changed or not.
    std::vector<SetAuditChange> results;
};

class QThreadPool;
class ZipListingCache;

struct RescanOptions {
    // Least time between two reports; 0 reports before every set. The first
    // set and the end always report.
    uint32_t report_interval_ms = 50;
    // Reads every zip again instead of taking the unchanged ones from the zip cache.
    bool full = false;
};

struct RescanOutcome {
    int32_t audited = 0;
    bool stopped = false;  // stop_requested ended the rescan before the last set
};

// Progress of set `game`: game * 100 / (game_count - 1); 100 when there is
// only one set.
double RescanPercent(int32_t game, int32_t game_count);

// One rescan. The zip directories are read and the sets judged on worker
// threads (as many as the machine has cores), while the thread that made the
// session applies the results to the catalogue in game order, so that the
// catalogue has a single writer and a stopped rescan has audited exactly the
// sets before some game.
class RescanSession {
public:
    enum class Step {
        Report,   // a report is due before the next set: show PendingReport, then Advance
        Waiting,  // the next set's result is not in yet: Advance again once result_ready ran
        Done,     // PendingReport is the final report; Outcome is final
    };

    // Asks the engine about every set on this thread, then starts the workers
    // (no worker touches the engine or the catalogue) and returns. The workers take
    // unchanged zips from `zips` unless options.full is set. `sets`, the
    // engine's answers kept from an earlier rescan of this catalogue, spares
    // asking again when it covers every set; the engine's ROM lists do not
    // change while the program runs.
    // `result_ready` runs on a worker thread when results the applying thread
    // waits for came in (after Advance returned Waiting); it may be empty.
    RescanSession(GameCatalogue& catalogue, EngineApi& engine, std::vector<std::string> rom_dirs,
                  ZipListingCache& zips, std::function<void()> result_ready,
                  const RescanOptions& options, std::shared_ptr<const SetRomTable> sets = nullptr);
    // Stops the workers and waits for them.
    ~RescanSession();
    RescanSession(const RescanSession&) = delete;
    RescanSession& operator=(const RescanSession&) = delete;

    // Applies the results that are in, in game order, until a report is due,
    // the next result is missing, or the end. `stop_requested` ends the rescan
    // before the next set: statuses already applied keep their new values and
    // the workers stop. After a rescan that ran to its end, the zip cache
    // forgets the zips no set looked at.
    Step Advance(bool stop_requested);
    const RescanReport& PendingReport() const { return report_; }
    // Blocks until the next set's result is in, for a caller without an event loop.
    void WaitForResult();
    RescanOutcome Outcome() const { return outcome_; }
    // The engine's answers this rescan used, for the next one.
    const std::shared_ptr<const SetRomTable>& Sets() const { return sets_; }

private:
    void Work();
    bool ResultIn(int32_t game) const;
    bool ArmWake();
    void WakeIfDue();
    Step Finish();
    void Send(int32_t next_game);

    GameCatalogue& catalogue_;
    ZipListingCache& zips_;
    const std::function<void()> result_ready_;
    const RescanOptions options_;
    const int32_t game_count_;
    // Built before the workers start; read-only to them.
    std::shared_ptr<const SetRomTable> sets_;
    // A set's status + 1 once a worker judged it; 0 while it waits.
    std::unique_ptr<std::atomic<uint8_t>[]> results_;
    std::atomic<int32_t> next_chunk_{0};
    std::atomic<bool> cancelled_{false};
    std::mutex wait_mutex_;
    std::condition_variable result_arrived_;
    // The set whose result wakes the waiting applier; -1 while it does not
    // wait. Also woken once a report is due and the next set is in.
    std::atomic<int32_t> wake_at_game_{-1};
    std::atomic<int32_t> wake_floor_{0};
    std::atomic<uint32_t> wake_armed_tick_{0};
    std::unique_ptr<QThreadPool> workers_;

    // The applying thread's side.
    int32_t next_game_ = 0;
    bool started_ = false;
    bool resuming_after_report_ = false;
    bool finished_ = false;
    uint32_t last_report_tick_ = 0;
    RescanReport report_;
    std::vector<SetAuditChange> unreported_;
    RescanOutcome outcome_;
};

// Audits every set in game order as AuditSet would, through a RescanSession
// (with a zip cache of its own when `zips` is null), storing each status and
// keeping AvailableCount exact as it goes. `report` runs on the calling thread
// before a set is audited (at most once per report_interval_ms, which is where
// the window processes its events) and once at the end with the last results.
// `stop_requested` is read before every set: once it is set, no further set is
// audited, and statuses already audited keep their new values. The caller
// refreshes list flags before and leaves its rescan state after; this function
// throws nothing itself, but an exception from `report` passes through.
// `sets`, when given, carries the engine's answers from one rescan of this
// catalogue to the next, as RescanSession takes them.
RescanOutcome RescanAllSets(GameCatalogue& catalogue, EngineApi& engine,
                            const std::vector<std::string>& rom_dirs,
                            const std::atomic<bool>& stop_requested,
                            const std::function<void(const RescanReport&)>& report,
                            const RescanOptions& options = {}, ZipListingCache* zips = nullptr,
                            std::shared_ptr<const SetRomTable>* sets = nullptr);
