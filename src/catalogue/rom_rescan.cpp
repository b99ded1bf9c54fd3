// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_rescan.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <optional>
#include <utility>

#include "catalogue/rom_audit.h"
#include "catalogue/zip_cache.h"
#include "platform/ticks.h"

namespace {

// Sets a worker judges between two looks at the shared counter: small enough
// that results arrive in near game order, large enough that the counter and
// the wake-ups cost nothing.
constexpr int32_t kSetsPerChunk = 16;

// Sets the applier lets come in before it is woken: each wake-up is a hand-off
// between threads, and applying a set costs far less.
constexpr int32_t kWakeAfterSets = 256;

}  // namespace

double RescanPercent(int32_t game, int32_t game_count) {
    if (game_count <= 1) return 100.0;
    return static_cast<double>(game) * 100.0 / static_cast<double>(game_count - 1);
}

RescanSession::RescanSession(GameCatalogue& catalogue, EngineApi& engine,
                             std::vector<std::string> rom_dirs, ZipListingCache& zips,
                             std::function<void()> result_ready, const RescanOptions& options,
                             std::shared_ptr<const SetRomTable> sets)
    : catalogue_(catalogue),
      zips_(zips),
      result_ready_(std::move(result_ready)),
      options_(options),
      game_count_(catalogue.GameCount()),
      sets_(std::move(sets)),
      results_(new std::atomic<uint8_t>[static_cast<size_t>(std::max(game_count_, 0))]()) {
    if (!sets_ || sets_->First() != 0 || sets_->End() != game_count_) {
        sets_ = std::make_shared<const SetRomTable>(catalogue_, engine, 0, game_count_);
    }
    zips_.BeginRun(sets_, rom_dirs, !options_.full);
    const int32_t chunks = (game_count_ + kSetsPerChunk - 1) / kSetsPerChunk;
    const int threads = std::clamp(QThread::idealThreadCount(), 1, std::max(chunks, 1));
    workers_ = std::make_unique<QThreadPool>();
    workers_->setMaxThreadCount(threads);
    for (int i = 0; i < threads && chunks > 0; ++i) workers_->start([this] { Work(); });
}

RescanSession::~RescanSession() {
    cancelled_ = true;
    workers_->waitForDone();
}

void RescanSession::Work() {
    while (!cancelled_.load()) {
        const int32_t first = next_chunk_.fetch_add(1) * kSetsPerChunk;
        if (first >= game_count_) break;
        const int32_t end = std::min(first + kSetsPerChunk, game_count_);
        for (int32_t game = first; game < end && !cancelled_.load(); ++game) {
            // The zips are looked at on the workers: on the file systems
            // measured, probing the names of the sets in parallel costs less
            // than one directory read before them.
            const SetRoms roms = sets_->Roms(game);
            const ZipListing* own = zips_.Look(roms.zip_slot);
            const ZipListing* parent = roms.clone ? zips_.Look(roms.parent_slot) : nullptr;
            const RomStatus status = zips_.Verdict(game, roms, own, parent);
            results_[static_cast<size_t>(game)].store(static_cast<uint8_t>(status) + 1);
        }
        WakeIfDue();
    }
}

void RescanSession::WakeIfDue() {
    int32_t target = wake_at_game_.load();
    if (target < 0) return;
    const bool due = ResultIn(target) || (ResultIn(wake_floor_.load()) &&
                                          Ticks::Since(wake_armed_tick_.load(), Ticks::Now()) >=
                                              options_.report_interval_ms);
    if (!due || !wake_at_game_.compare_exchange_strong(target, -1)) return;
    {
        // Under the lock, so that a waiter cannot miss the wake-up between
        // its look at the results and its wait.
        std::lock_guard lock(wait_mutex_);
    }
    result_arrived_.notify_all();
    if (result_ready_) result_ready_();
}

// Asks the workers for a wake-up once a batch of results is in. False when the
// results came in meanwhile, so there is nothing to wait for.
bool RescanSession::ArmWake() {
    int32_t target = std::min(next_game_ + kWakeAfterSets - 1, game_count_ - 1);
    if (ResultIn(target)) target = next_game_;
    wake_floor_.store(next_game_);
    wake_armed_tick_.store(Ticks::Now());
    wake_at_game_.store(target);
    if (!ResultIn(target)) return true;
    wake_at_game_.compare_exchange_strong(target, -1);
    return false;
}

bool RescanSession::ResultIn(int32_t game) const {
    return results_[static_cast<size_t>(game)].load() != 0;
}

void RescanSession::WaitForResult() {
    if (finished_ || next_game_ >= game_count_) return;
    std::unique_lock lock(wait_mutex_);
    while (!ResultIn(next_game_)) {
        if (ArmWake()) result_arrived_.wait(lock);
    }
}

RescanSession::Step RescanSession::Advance(bool stop_requested) {
    if (finished_) return Step::Done;
    if (!started_) {
        started_ = true;
        if (stop_requested || game_count_ == 0) return Finish();
        Send(0);
        return Step::Report;
    }
    if (resuming_after_report_) {
        resuming_after_report_ = false;
        last_report_tick_ = Ticks::Now();
    }
    while (true) {
        if (stop_requested || next_game_ >= game_count_) return Finish();
        if (!ResultIn(next_game_)) {
            if (ArmWake()) return Step::Waiting;
            continue;
        }
        const int32_t game = next_game_++;
        const RomStatus old_status = catalogue_.games[static_cast<size_t>(game)].Status;
        const auto new_status =
            static_cast<RomStatus>(results_[static_cast<size_t>(game)].load() - 1);
        ApplySetStatus(catalogue_, game, new_status);
        unreported_.push_back({game, old_status, new_status});
        ++outcome_.audited;
        if (next_game_ < game_count_ &&
            Ticks::Since(last_report_tick_, Ticks::Now()) >= options_.report_interval_ms) {
            Send(next_game_);
            return Step::Report;
        }
    }
}

RescanSession::Step RescanSession::Finish() {
    finished_ = true;
    cancelled_ = true;
    outcome_.stopped = outcome_.audited < game_count_;
    if (!outcome_.stopped) {
        // Every set was judged, so every zip still in use was looked at.
        workers_->waitForDone();
        zips_.ForgetUnseen();
    }
    Send(-1);
    return Step::Done;
}

void RescanSession::Send(int32_t next_game) {
    report_.next_game = next_game;
    report_.percent = next_game >= 0 ? RescanPercent(next_game, game_count_) : 0.0;
    report_.audited = outcome_.audited;
    report_.available = catalogue_.AvailableCount;
    report_.results = std::move(unreported_);
    unreported_.clear();
    resuming_after_report_ = true;
}

RescanOutcome RescanAllSets(GameCatalogue& catalogue, EngineApi& engine,
                            const std::vector<std::string>& rom_dirs,
                            const std::atomic<bool>& stop_requested,
                            const std::function<void(const RescanReport&)>& report,
                            const RescanOptions& options, ZipListingCache* zips,
                            std::shared_ptr<const SetRomTable>* sets) {
    ZipListingCache own_zips(/*watch_folders=*/false);  // gone after this one rescan
    RescanSession session(catalogue, engine, rom_dirs, zips ? *zips : own_zips, {}, options,
                          sets ? *sets : nullptr);
    if (sets) *sets = session.Sets();
    while (true) {
        const RescanSession::Step step = session.Advance(stop_requested.load());
        if (step == RescanSession::Step::Waiting) {
            session.WaitForResult();
            continue;
        }
        if (report) report(session.PendingReport());
        if (step == RescanSession::Step::Done) return session.Outcome();
    }
}
