// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/alsa_mixer.h"

#include <alsa/asoundlib.h>

#include <QSocketNotifier>
#include <algorithm>
#include <vector>

namespace {

constexpr int64_t kLevelMax = 65535;

// Without a sound card alsa-lib prints its failures to stderr; the program
// reports nothing of the kind, so they go nowhere while the mixer is open.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

struct MixerCloser {
    void operator()(snd_mixer_t* mixer) const { snd_mixer_close(mixer); }
};
struct SelemIdFree {
    void operator()(snd_mixer_selem_id_t* id) const { snd_mixer_selem_id_free(id); }
};
using MixerHandle = std::unique_ptr<snd_mixer_t, MixerCloser>;
using SelemId = std::unique_ptr<snd_mixer_selem_id_t, SelemIdFree>;

class AlsaMixer final : public SystemMixer {
public:
    AlsaMixer(MixerHandle mixer, std::vector<SelemId> lines, QStringList names)
        : mixer_(std::move(mixer)), lines_(std::move(lines)), names_(std::move(names)) {
        WatchPollDescriptors();
    }

    ~AlsaMixer() override {
        notifiers_.clear();
        lines_.clear();
        mixer_.reset();
        snd_lib_error_set_handler(nullptr);
    }

    bool Available() const override { return true; }
    QStringList LineNames() const override { return names_; }

    LineState Read(int32_t line) const override {
        LineState state;
        snd_mixer_elem_t* elem = Element(line);
        if (!elem) return state;
        if (snd_mixer_selem_has_playback_volume(elem)) {
            long min = 0, max = 0, left = 0, right = 0;
            snd_mixer_selem_get_playback_volume_range(elem, &min, &max);
            if (snd_mixer_selem_get_playback_volume(elem, SND_MIXER_SCHN_FRONT_LEFT, &left) == 0) {
                state.left = AlsaRawToLevel(left, min, max);
                state.right = state.left;
                if (!snd_mixer_selem_is_playback_mono(elem) &&
                    snd_mixer_selem_has_playback_channel(elem, SND_MIXER_SCHN_FRONT_RIGHT) &&
                    snd_mixer_selem_get_playback_volume(elem, SND_MIXER_SCHN_FRONT_RIGHT, &right) ==
                        0)
                    state.right = AlsaRawToLevel(right, min, max);
            }
        }
        if (snd_mixer_selem_has_playback_switch(elem)) {
            int on = 1;
            if (snd_mixer_selem_get_playback_switch(elem, SND_MIXER_SCHN_FRONT_LEFT, &on) == 0)
                state.mute = on == 0;
        }
        return state;
    }

    void Write(int32_t line, int32_t left, int32_t right, bool mute) override {
        snd_mixer_elem_t* elem = Element(line);
        if (!elem) return;
        if (snd_mixer_selem_has_playback_volume(elem)) {
            long min = 0, max = 0;
            snd_mixer_selem_get_playback_volume_range(elem, &min, &max);
            const long raw_left = LevelToAlsaRaw(left, min, max);
            const long raw_right = LevelToAlsaRaw(right, min, max);
            snd_mixer_selem_set_playback_volume_all(elem, raw_left);
            if (raw_right != raw_left && !snd_mixer_selem_is_playback_mono(elem) &&
                snd_mixer_selem_has_playback_channel(elem, SND_MIXER_SCHN_FRONT_RIGHT))
                snd_mixer_selem_set_playback_volume(elem, SND_MIXER_SCHN_FRONT_RIGHT, raw_right);
        }
        if (snd_mixer_selem_has_playback_switch(elem))
            snd_mixer_selem_set_playback_switch_all(elem, mute ? 0 : 1);
    }

private:
    // Found again at every use: a line whose control went away reads empty.
    snd_mixer_elem_t* Element(int32_t line) const {
        if (!mixer_ || line < 0 || line >= static_cast<int32_t>(lines_.size())) return nullptr;
        return snd_mixer_find_selem(mixer_.get(), lines_[line].get());
    }

    void WatchPollDescriptors() {
        const int count = snd_mixer_poll_descriptors_count(mixer_.get());
        if (count <= 0) return;
        std::vector<pollfd> fds(count);
        const int filled = snd_mixer_poll_descriptors(mixer_.get(), fds.data(), count);
        for (int i = 0; i < filled; ++i) {
            auto notifier = std::make_unique<QSocketNotifier>(fds[i].fd, QSocketNotifier::Read);
            connect(notifier.get(), &QSocketNotifier::activated, this, &AlsaMixer::HandleEvents);
            notifiers_.push_back(std::move(notifier));
        }
    }

    void HandleEvents() {
        if (snd_mixer_handle_events(mixer_.get()) < 0) {
            // The card went away: stop listening rather than wake up forever.
            for (auto& notifier : notifiers_) notifier->setEnabled(false);
        }
        emit controlChanged();
    }

    MixerHandle mixer_;
    std::vector<SelemId> lines_;
    QStringList names_;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
};

}  // namespace

int32_t AlsaRawToLevel(long raw, long min, long max) {
    if (max <= min) return static_cast<int32_t>(kLevelMax);
    const int64_t range = int64_t{max} - min;
    const int64_t offset = std::clamp<int64_t>(int64_t{raw} - min, 0, range);
    return static_cast<int32_t>((offset * kLevelMax + range / 2) / range);
}

long LevelToAlsaRaw(int32_t level, long min, long max) {
    if (max <= min) return min;
    const int64_t range = int64_t{max} - min;
    const int64_t clamped = std::clamp<int64_t>(level, 0, kLevelMax);
    return static_cast<long>(min + (clamped * range + kLevelMax / 2) / kLevelMax);
}

std::unique_ptr<SystemMixer> OpenAlsaMixer(const char* device) {
    snd_lib_error_set_handler(SilentAlsaError);
    auto fail = [] {
        snd_lib_error_set_handler(nullptr);
        return std::unique_ptr<SystemMixer>();
    };
    snd_mixer_t* raw_mixer = nullptr;
    if (snd_mixer_open(&raw_mixer, 0) < 0) return fail();
    MixerHandle mixer(raw_mixer);
    if (snd_mixer_attach(mixer.get(), device) < 0) return fail();
    if (snd_mixer_selem_register(mixer.get(), nullptr, nullptr) < 0) return fail();
    if (snd_mixer_load(mixer.get()) < 0) return fail();

    std::vector<SelemId> lines;
    QStringList names;
    for (snd_mixer_elem_t* elem = snd_mixer_first_elem(mixer.get()); elem;
         elem = snd_mixer_elem_next(elem)) {
        if (!snd_mixer_selem_is_active(elem)) continue;
        if (!snd_mixer_selem_has_playback_volume(elem) &&
            !snd_mixer_selem_has_playback_switch(elem))
            continue;
        snd_mixer_selem_id_t* raw_id = nullptr;
        if (snd_mixer_selem_id_malloc(&raw_id) < 0) continue;
        SelemId id(raw_id);
        snd_mixer_selem_get_id(elem, id.get());
        QString name = QString::fromUtf8(snd_mixer_selem_id_get_name(id.get()));
        if (const unsigned index = snd_mixer_selem_id_get_index(id.get()); index > 0)
            name += QString(",%1").arg(index);
        names.append(name);
        lines.push_back(std::move(id));
    }
    if (lines.empty()) return fail();
    return std::make_unique<AlsaMixer>(std::move(mixer), std::move(lines), std::move(names));
}
