// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library_engine.h"

#include <QFileInfo>
#include <QLibrary>

namespace {

class LibraryEngine final : public EngineApi {
public:
    using InitFn = int32_t (*)(void*, arcsnd_callback);
    using RunFn = int32_t (*)(int32_t, int32_t);
    using SetOptionFn = void (*)(int32_t, int32_t);
    using InfoIntFn = int32_t (*)(int32_t, int32_t);
    using InfoStrFn = const char* (*)(int32_t, int32_t);
    using ShutdownFn = void (*)();
    using RenderFn = int32_t (*)(int32_t, int32_t, int16_t*, int32_t);
    using VoiceCountFn = int32_t (*)();
    using VoiceNameFn = const char* (*)(int32_t);
    using MuteVoiceFn = void (*)(int32_t, int32_t);

    struct Functions {
        InitFn init = nullptr;
        RunFn run = nullptr;
        SetOptionFn set_option = nullptr;
        InfoIntFn info_int = nullptr;
        InfoStrFn info_str = nullptr;
        ShutdownFn shutdown = nullptr;
        // Optional: null when the library lacks them.
        RenderFn render = nullptr;
        VoiceCountFn voice_count = nullptr;
        VoiceNameFn voice_name = nullptr;
        MuteVoiceFn mute_voice = nullptr;
    };

    LibraryEngine(std::unique_ptr<QLibrary> library, Functions functions)
        : library_(std::move(library)), fn_(functions) {}

    int32_t Init(void* user, arcsnd_callback callback) override { return fn_.init(user, callback); }
    int32_t Run(int32_t command, int32_t argument) override { return fn_.run(command, argument); }
    void SetOption(int32_t option, int32_t value) override { fn_.set_option(option, value); }
    int32_t InfoInt(int32_t query, int32_t argument) override {
        return fn_.info_int(query, argument);
    }
    std::string InfoStr(int32_t query, int32_t argument) override {
        const char* text = fn_.info_str(query, argument);
        return text ? std::string(text) : std::string();
    }
    void Shutdown() override { fn_.shutdown(); }

    bool HasRender() const override { return fn_.render != nullptr; }
    int32_t Render(int32_t song, int32_t first_frame, int16_t* frames,
                   int32_t frame_count) override {
        return fn_.render ? fn_.render(song, first_frame, frames, frame_count) : -1;
    }
    // The three voice functions come as a set: one without the others is no use.
    bool HasVoices() const override { return fn_.voice_count && fn_.voice_name && fn_.mute_voice; }
    int32_t VoiceCount() override { return HasVoices() ? fn_.voice_count() : 0; }
    std::string VoiceName(int32_t voice) override {
        const char* name = HasVoices() ? fn_.voice_name(voice) : nullptr;
        return name ? std::string(name) : std::string();
    }
    void MuteVoice(int32_t voice, bool muted) override {
        if (HasVoices()) fn_.mute_voice(voice, muted ? 1 : 0);
    }

private:
    // Kept loaded for the whole run: the engine's threads and texts live in it.
    std::unique_ptr<QLibrary> library_;
    Functions fn_;
};

template <typename Fn>
bool Resolve(QLibrary& library, const char* name, Fn& out, std::string& missing) {
    out = reinterpret_cast<Fn>(library.resolve(name));
    if (!out) missing += missing.empty() ? name : std::string(", ") + name;
    return out != nullptr;
}

}  // namespace

EngineLibrary LoadEngineLibrary(const std::string& path) {
    EngineLibrary result;
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isAbsolute()) {
        result.engine = std::make_unique<NullEngine>();
        result.error = "The sound engine " + path + " is not an absolute path.";
        return result;
    }
    if (!QFileInfo::exists(file)) {
        result.engine = std::make_unique<NullEngine>();
        result.error = "The sound engine library " + path + " is missing.";
        return result;
    }
    auto library = std::make_unique<QLibrary>(file);
    if (!library->load()) {
        result.engine = std::make_unique<NullEngine>();
        result.error = "The sound engine library " + path +
                       " cannot be loaded: " + library->errorString().toStdString();
        return result;
    }
    LibraryEngine::Functions fn;
    std::string missing;
    Resolve(*library, "arcsnd_init", fn.init, missing);
    Resolve(*library, "arcsnd_run", fn.run, missing);
    Resolve(*library, "arcsnd_setoption", fn.set_option, missing);
    Resolve(*library, "arcsnd_get_info_int", fn.info_int, missing);
    Resolve(*library, "arcsnd_get_info_str", fn.info_str, missing);
    Resolve(*library, "arcsnd_shutdown", fn.shutdown, missing);
    if (!missing.empty()) {
        library->unload();
        result.engine = std::make_unique<NullEngine>();
        result.error = "The sound engine library " + path + " lacks " + missing + ".";
        return result;
    }
    fn.render = reinterpret_cast<LibraryEngine::RenderFn>(library->resolve("arcsnd_render"));
    fn.voice_count =
        reinterpret_cast<LibraryEngine::VoiceCountFn>(library->resolve("arcsnd_voice_count"));
    fn.voice_name =
        reinterpret_cast<LibraryEngine::VoiceNameFn>(library->resolve("arcsnd_voice_name"));
    fn.mute_voice =
        reinterpret_cast<LibraryEngine::MuteVoiceFn>(library->resolve("arcsnd_mute_voice"));
    result.engine = std::make_unique<LibraryEngine>(std::move(library), fn);
    return result;
}
