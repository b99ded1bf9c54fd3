// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_mixer.h"

#include "platform/alsa_mixer.h"

namespace {

std::function<std::unique_ptr<SystemMixer>()>& FactoryForTesting() {
    static std::function<std::unique_ptr<SystemMixer>()> factory;
    return factory;
}

}  // namespace

int32_t WaveLineIndex(const QStringList& names) {
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].toUpper().contains("WAV")) return static_cast<int32_t>(i);
    return 0;
}

std::unique_ptr<SystemMixer> OpenSystemMixer() {
    if (FactoryForTesting()) return FactoryForTesting()();
    if (std::unique_ptr<SystemMixer> mixer = OpenAlsaMixer("default")) return mixer;
    return std::make_unique<NullMixer>();
}

void SetSystemMixerFactoryForTesting(std::function<std::unique_ptr<SystemMixer>()> factory) {
    FactoryForTesting() = std::move(factory);
}
