#include "catalogue/rom_rescan.h"

#include "catalogue/rom_audit.h"
#include "platform/ticks.h"

double RescanPercent(int32_t game, int32_t game_count) {
    if (game_count <= 1) return 100.0;
    return static_cast<double>(game) * 100.0 / static_cast<double>(game_count - 1);
}

RescanOutcome RescanAllSets(GameCatalogue& catalogue, EngineApi& engine,
                            const std::vector<std::string>& rom_dirs,
                            const std::atomic<bool>& stop_requested,
                            const std::function<void(const RescanReport&)>& report,
                            const RescanOptions& options) {
    RescanOutcome outcome;
    RescanReport pending;
    uint32_t last_report_tick = 0;
    auto send = [&](int32_t next_game) {
        pending.next_game = next_game;
        pending.percent = next_game >= 0 ? RescanPercent(next_game, catalogue.GameCount()) : 0.0;
        pending.audited = outcome.audited;
        pending.available = catalogue.AvailableCount;
        if (report) report(pending);
        pending.results.clear();
        last_report_tick = Ticks::Now();
    };

    const int32_t count = catalogue.GameCount();
    for (int32_t game = 0; game < count; ++game) {
        if (stop_requested.load()) break;
        if (game == 0 ||
            Ticks::Since(last_report_tick, Ticks::Now()) >= options.report_interval_ms) {
            send(game);
            // A Cancel seen while reporting stops the rescan before this set.
            if (stop_requested.load()) break;
        }
        const RomStatus old_status = catalogue.games[static_cast<size_t>(game)].Status;
        const RomStatus new_status = AuditSet(catalogue, engine, rom_dirs, game);
        ApplySetStatus(catalogue, game, new_status);
        pending.results.push_back({game, old_status, new_status});
        ++outcome.audited;
    }
    outcome.stopped = outcome.audited < count;
    send(-1);
    return outcome;
}
