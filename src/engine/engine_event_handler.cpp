// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/engine_event_handler.h"

#include <QThread>

#include "arcsnd.h"
#include "platform/ticks.h"

EngineEventHandler::EngineEventHandler(PlayerState& state, const Settings& settings,
                                       EngineEventTarget& target, QObject* parent)
    : QObject(parent),
      state_(state),
      settings_(settings),
      target_(target),
      view_(std::make_shared<const EngineView>()) {}

bool EngineEventHandler::OnUiThread() const { return QThread::currentThread() == thread(); }

int32_t EngineEventHandler::HandleEngineEvent(int32_t type, void* data, int32_t count) {
    const bool ui_thread = OnUiThread();
    EngineEventRecord record{type, 0, {}};
    bool has_effect = true;
    int32_t result = 0;
    switch (type) {
        case ARCSND_EVENT_SONG_STARTED:
            record.tick = Ticks::Now();
            break;
        case ARCSND_EVENT_AUDIO:
            if (block_notice_) block_notice_();
            // A block without frames still takes its slot in the ring, as silence.
            if (data == nullptr || count <= 0) {
                data = nullptr;
                count = 0;
            }
            has_effect = audio_block_ && audio_block_(static_cast<const int16_t*>(data), count);
            // One waiting caption is enough; blocks keep coming while it waits.
            if (has_effect && !ui_thread && clip_pending_.exchange(true)) has_effect = false;
            break;
        case ARCSND_EVENT_FILE_WANTED: {
            if (ui_thread) PublishView();
            const std::shared_ptr<const EngineView> view = PublishedView();
            result = AnswerRomFile(static_cast<char*>(data), NameBufferCapacity(count), *view,
                                   record.last_rom_name);
            break;
        }
        case ARCSND_EVENT_WAV_NAME: {
            if (ui_thread) PublishView();
            const std::shared_ptr<const EngineView> view = PublishedView();
            const int32_t capacity = NameBufferCapacity(count);
            CopyNameToBuffer(wav_name_ ? wav_name_(*view, capacity) : std::string(),
                             static_cast<char*>(data), capacity);
            has_effect = false;
            break;
        }
        default:
            break;
    }

    if (!ui_thread) {
        if (has_effect) Enqueue(std::move(record));
    } else {
        ProcessPendingEvents();
        if (has_effect) Apply(record);
        if (type != ARCSND_EVENT_LOAD_FAILED && type != ARCSND_EVENT_FILE_WANTED)
            target_.ProcessMessages();
    }
    return type == ARCSND_EVENT_LOAD_FAILED ? -1 : result;
}

int32_t EngineEventHandler::AnswerRomFile(char* buffer, int32_t capacity, const EngineView& view,
                                          std::string& last_rom_name) {
    if (buffer == nullptr || capacity < 1) {
        last_rom_name.clear();
        return 0;
    }
    if (!find_rom_file_) {
        last_rom_name = BufferText(buffer, capacity);
        return 0;
    }
    RomFileResult answer = find_rom_file_(buffer, capacity, view.ROM_PATH, view.AppDir);
    last_rom_name = std::move(answer.last_rom_name);
    return answer.found != 0 ? 1 : 0;
}

void EngineEventHandler::Enqueue(EngineEventRecord&& record) {
    bool post = false;
    {
        std::lock_guard lock(queue_mutex_);
        pending_.push_back(std::move(record));
        post = !drain_posted_;
        drain_posted_ = true;
    }
    if (post) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                try {
                    ProcessPendingEvents();
                } catch (...) {
                    // Nothing may unwind into the event loop.
                }
            },
            Qt::QueuedConnection);
    }
}

void EngineEventHandler::ProcessPendingEvents() {
    {
        std::lock_guard lock(queue_mutex_);
        drain_posted_ = false;
    }
    // One at a time: an effect may call into the engine and so lead to events
    // handled in place, which take the next queued ones first.
    for (;;) {
        EngineEventRecord record;
        {
            std::lock_guard lock(queue_mutex_);
            if (pending_.empty()) break;
            record = std::move(pending_.front());
            pending_.pop_front();
        }
        Apply(record);
    }
}

void EngineEventHandler::Apply(const EngineEventRecord& record) {
    if (record.type == ARCSND_EVENT_AUDIO) clip_pending_ = false;
    ApplyEngineEvent(record, state_, settings_, target_);
    if (record.type != ARCSND_EVENT_AUDIO) PublishView();
}

void EngineEventHandler::PublishView() {
    auto view = std::make_shared<const EngineView>(target_.CurrentView());
    std::lock_guard lock(view_mutex_);
    view_ = std::move(view);
}

std::shared_ptr<const EngineView> EngineEventHandler::PublishedView() {
    std::lock_guard lock(view_mutex_);
    return view_;
}
