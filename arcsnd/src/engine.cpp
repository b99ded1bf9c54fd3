// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pack_catalogue.h"
#include "pack_player.h"

namespace arcsnd {

namespace {

// Returned as is by InfoStr for the version text; the pointer stays valid for the life of the
// process.
constexpr const char* kVersion = ARCSND_VERSION;
// Capacity of the name buffers of events 10 and 11, terminator included.
constexpr int32_t kNameCapacity = 4096;
// Range that Init clamps the sample rate option to: 4000 becomes 8000 and 384000 becomes 192000.
constexpr int32_t kMinSampleRate = 8000;
constexpr int32_t kMaxSampleRate = 192000;
// The pump keeps this much audio ahead of the device, rendered in blocks of
// 10 ms, at most this many per call.
constexpr int32_t kAheadMs = 100;
// At 44100 Hz a block is 441 frames and the pump aims for 4410 buffered frames, so an empty ring
// takes 10 blocks.
constexpr int32_t kBlockMs = 10;
// Caps one pump at 200 ms of rendering: at 44100 Hz, at most 20 × 441 = 8820 frames per call.
constexpr int32_t kMaxBlocksPerPump = 20;

// Clears a flag when the scope ends.
class FlagGuard {
public:
    // Does not set the flag: callers set it with exchange(true) first, and only the caller that
    // won the exchange makes a guard. The flag must outlive the guard.
    explicit FlagGuard(std::atomic<bool>& flag) : flag_(flag) {}
    ~FlagGuard() { flag_.store(false); }

private:
    std::atomic<bool>& flag_;
};

}  // namespace

// Function-local static, built on the first call with thread-safe initialisation and destroyed at
// exit, which runs the destructor below.
Engine& Engine::Instance() {
    static Engine engine;
    return engine;
}

// The callback is cleared first, so no event reaches the program while the device is torn down.
Engine::~Engine() {
    // Unloaded with the library without a shutdown: stop the device quietly.
    callback_.store(nullptr);
    output_.reset();
}

// The fast path is a lock-free acquire load. Only the first use takes catalogue_mutex_ and checks
// again, since another thread may have built the catalogue meanwhile. Catalogues are appended and
// never removed, so the references returned here and the strings InfoStr hands out stay valid
// after Init switches catalogues.
const Catalogue& Engine::Games() {
    const Catalogue* games = catalogue_.load(std::memory_order_acquire);
    if (games) return *games;
    std::lock_guard<std::mutex> lock(catalogue_mutex_);
    games = catalogue_.load(std::memory_order_acquire);
    if (!games) {
        catalogues_.push_back(Catalogue::FromEnvironment(DatFolders()));
        games = catalogues_.back().get();
        // The release store comes after the push_back, so a thread that acquires the pointer sees
        // a fully built catalogue.
        catalogue_.store(games, std::memory_order_release);
    }
    return *games;
}

// The callback and user pointer are replaced on every call, so a second Init while running only
// swaps them and returns 0. The device is opened last and initialised_ is set after it, so Run
// rejects commands until the ring, mixer and output all exist.
int32_t Engine::Init(void* user, arcsnd_callback callback) {
    std::lock_guard<std::mutex> lock(mutex_);
    callback_.store(callback);
    user_.store(user);
    if (initialised_.load()) return 0;
    {
        // The environment and the DATs are read at every start, so a process
        // can start the engine on another catalogue after a shutdown.
        std::lock_guard<std::mutex> catalogue_lock(catalogue_mutex_);
        const Catalogue* current = catalogue_.load();
        const std::vector<std::string> dat_folders = DatFolders();
        // The current catalogue is reused when its key matches the key of the current DAT folders;
        // otherwise a new one is built and the old one stays in catalogues_.
        if (!current || current->Key() != Catalogue::SourceKey(dat_folders)) {
            catalogues_.push_back(Catalogue::FromEnvironment(dat_folders));
            catalogue_.store(catalogues_.back().get(), std::memory_order_release);
        }
    }
    // The option is read only here and SetOption ignores it once initialised, so the rate stays
    // fixed until Shutdown.
    sample_rate_ = std::clamp(sample_rate_option_.load(), kMinSampleRate, kMaxSampleRate);
    ring_ = std::make_unique<AudioRing>(static_cast<uint32_t>(sample_rate_));
    mixer_ = std::make_unique<Mixer>(sample_rate_);
    paused_.store(false);
    // The device thread reads only the ring and paused_, so both are set up before the device
    // opens.
    output_ = AudioOutput::Open(sample_rate_, *ring_, paused_);
    initialised_.store(true);
    return 0;
}

// A second call returns at once. The device is stopped outside mutex_, so other calls are not held
// up while its thread finishes. render_mutex_ is taken only after mutex_ is released, keeping the
// lock order. The unload event goes out before the callback is cleared, so the program still hears
// it.
void Engine::Shutdown() {
    std::unique_ptr<AudioOutput> output;
    bool had_game = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!initialised_.load()) return;
        initialised_.store(false);
        // Read before UnloadLocked clears game_.
        had_game = game_ != nullptr;
        UnloadLocked();
        output = std::move(output_);
    }
    output.reset();  // waits for the device thread to finish
    {
        std::lock_guard<std::mutex> render_lock(render_mutex_);
        // The renderer holds its own shared_ptr to the game, so the game's data lives until this
        // reset.
        renderer_.reset();  // lets go of the unloaded game
    }
    if (had_game) Emit(ARCSND_EVENT_UNLOADED, nullptr, 0);
    callback_.store(nullptr);
    user_.store(nullptr);
}

// Caller holds mutex_. Bumping mute_serial_ makes a render in progress pick up the cleared mutes.
// Bumping song_serial_ drops an end report from a pump that rendered before the unload.
// loaded_game_ at -1 makes StartSong fail without taking the lock. ring_ is null before the first
// Init.
void Engine::UnloadLocked() {
    wav_.reset();
    game_.reset();
    muted_voices_.clear();  // every load starts with every voice sounding
    mute_serial_.fetch_add(1);
    loaded_game_.store(-1);
    highest_song_.store(0);
    end_reported_ = false;
    song_serial_.fetch_add(1);
    if (ring_) ring_->Flush();
}

// Returns the callback's result, or 0 when none is set. Every caller in this file calls it with
// mutex_ released, so the callback may call back into the engine.
int32_t Engine::Emit(int32_t type, void* data, int32_t count) {
    arcsnd_callback callback = callback_.load();
    return callback ? callback(user_.load(), type, data, count) : 0;
}

// The name is copied into a 4096-byte buffer and cut to 4095 characters; a 5000-character name
// goes out as its first 4095. The program may overwrite the buffer with a path and returns 1 when
// the file is found; any other result gives nullopt.
std::optional<std::string> Engine::AskForFile(const std::string& name) {
    std::vector<char> buffer(kNameCapacity, '\0');
    std::memcpy(buffer.data(), name.data(), std::min<size_t>(name.size(), kNameCapacity - 1));
    const int32_t found = Emit(ARCSND_EVENT_FILE_WANTED, buffer.data(), kNameCapacity);
    // Forces a terminator in case the callback filled every byte.
    buffer[kNameCapacity - 1] = '\0';
    if (found != 1) return std::nullopt;
    return std::string(buffer.data());
}

// The callback's result is ignored. When no callback is set or the buffer is left untouched, the
// name is empty and StartSong makes no recording.
std::string Engine::AskForWavName() {
    std::vector<char> buffer(kNameCapacity, '\0');
    Emit(ARCSND_EVENT_WAV_NAME, buffer.data(), kNameCapacity);
    buffer[kNameCapacity - 1] = '\0';
    return std::string(buffer.data());
}

// Before Init every command returns -1. Halt and resume only flip paused_, which the device thread
// and Pump read; the argument matters only for start song and load.
int32_t Engine::Run(int32_t command, int32_t argument) {
    if (!initialised_.load()) return -1;
    switch (command) {
        case ARCSND_CMD_START_SONG:
            return StartSong(argument);
        case ARCSND_CMD_LOAD:
            return Load(argument);
        case ARCSND_CMD_HALT:
            paused_.store(true);
            return 0;
        case ARCSND_CMD_RESUME:
            paused_.store(false);
            return 0;
        case ARCSND_CMD_PUMP:
            return Pump();
        default:
            return -1;
    }
}

int32_t Engine::Load(int32_t game) {
    // The start song applies to this load only, whatever its outcome.
    const int32_t start_song = start_song_.exchange(-1);
    // While loading_ is set, Render also returns -1.
    if (loading_.exchange(true)) return -1;  // one load at a time
    FlagGuard loading(loading_);
    int32_t sample_rate = 0;
    {
        // The game being replaced goes without an unload event: the program
        // is already set up for the new one.
        std::lock_guard<std::mutex> lock(mutex_);
        // The unload comes before the game index is checked, so a failed load leaves no game
        // loaded.
        UnloadLocked();
        sample_rate = sample_rate_;
    }
    const Catalogue& games = Games();
    if (!games.ValidGame(game)) {
        Emit(ARCSND_EVENT_LOAD_FAILED, nullptr, 0);
        return -1;
    }
    const GameSpec& spec = games.Game(game);
    // A pack's load reads its music and its playlist, not its notes or pictures.
    std::function<bool(const RomImage&)> wanted;
    if (spec.music_pack)
        wanted = [](const RomImage& file) { return PackFileNeededForPlay(file.name); };
    // Runs without mutex_, so AskForFile may call the program's callback for each file it needs.
    // For games that are not music packs, wanted is passed empty.
    LoadedImages images = LoadGameImages(
        games, game, [this](const std::string& name) { return AskForFile(name); }, wanted);
    std::unique_ptr<LoadedGame> loaded;
    if (images.error.empty()) {
        loaded =
            spec.music_pack
                ? MakeLoadedPack(games, game, images.images, sample_rate, images.error)
                : MakeLoadedGame(games, game, std::move(images.images), sample_rate, images.error);
    }
    // Both the image loader and the MakeLoaded functions report through images.error; only a
    // pack's error is written to stderr.
    if (!loaded) {
        if (spec.music_pack) {
            std::fprintf(stderr, "arcsnd: %s cannot be loaded: %s\n", spec.set_name.c_str(),
                         images.error.c_str());
        }
        Emit(ARCSND_EVENT_LOAD_FAILED, nullptr, 0);
        return -1;
    }
    // For example, a start song option of 3 plays song 3 on this load, and -1 plays the game's
    // default_song. The song is not checked against highest_song here.
    const int32_t song = start_song >= 0 ? start_song : loaded->default_song;
    // A pack's voices are those of the file that plays: known from the load on.
    if (loaded->pack) loaded->pack->OpenFileOfSong(song);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Images load without the lock, so a Shutdown may have run meanwhile; the new game is then
        // dropped without an event.
        if (!initialised_.load()) return -1;  // shut down meanwhile
        highest_song_.store(loaded->highest_song);
        game_ = std::move(loaded);
        loaded_game_.store(game);
    }
    // The program hears the game is ready before StartSong reports the song, and only then is
    // asked to pump. StartSong's result is ignored.
    Emit(ARCSND_EVENT_GAME_READY, nullptr, 0);
    StartSong(song);
    Emit(ARCSND_EVENT_WANT_PUMP, nullptr, 0);
    return 0;
}

int32_t Engine::StartSong(int32_t song) {
    // Checked without the lock; game_ is checked again under it, since an unload may come in
    // between.
    if (loaded_game_.load() < 0) return -1;
    std::string wav_name;
    // Asked before locking, because Emit must run with mutex_ released.
    if (wav_logging_.load()) wav_name = AskForWavName();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!game_) return -1;
        wav_.reset();
        // A file that cannot be created is skipped; the song plays anyway.
        if (!wav_name.empty() && wav_logging_.load())
            wav_ = WavWriter::Create(wav_name, sample_rate_);
        game_->player->Start(song);
        end_reported_ = false;
        // The flush drops audio the previous song still had buffered.
        ring_->Flush();
        if (!keep_normalize_.load()) mixer_->ResetNormalizer();
        fade_.store(100);  // every song starts at its full level
        // A pump that rendered the previous song's end sees a new serial and reports no end.
        song_serial_.fetch_add(1);
    }
    Emit(ARCSND_EVENT_SONG_STARTED, nullptr, 0);
    return 0;
}

// Caller holds mutex_ and game_ is set. The buffers start as silence before the player renders
// into them. Settings are read fresh for each block, so an option change is heard within one
// block. The output is interleaved stereo, 2 × frames samples.
void Engine::RenderBlockLocked(int32_t frames, int16_t* out) {
    left_.assign(frames, 0.0f);
    right_.assign(frames, 0.0f);
    game_->player->Render(left_.data(), right_.data(), frames);
    MixSettings settings;
    settings.volume_percent = volume_.load();
    settings.fade_level = fade_.load();
    settings.stereo_mix = stereo_mix_.load();
    settings.normalize = normalize_.load();
    mixer_->Process(left_.data(), right_.data(), frames, settings, out);
    normalize_gain_.store(mixer_->NormalizeGainPercent());
}

// A pump running at the same time makes this call return 0 at once. Blocks are rendered under
// mutex_ until the ring holds the target, 20 blocks are done or the song ends. The audio events go
// out afterwards without the lock. Nothing is rendered while paused, and the result is always 0.
int32_t Engine::Pump() {
    if (pump_busy_.exchange(true)) return 0;  // another pump is running
    FlagGuard busy(pump_busy_);
    bool ended = false;
    uint64_t serial = 0;
    pump_frames_.clear();
    pump_blocks_.clear();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!game_ || paused_.load()) return 0;
        // At 48000 Hz a block is 480 frames and the target is 4800; with 1000 frames buffered, the
        // loop renders 8 blocks (1000 + 8 × 480 = 4840).
        const int32_t block = std::max(1, sample_rate_ * kBlockMs / 1000);
        const uint32_t ahead = static_cast<uint32_t>(sample_rate_ * kAheadMs / 1000);
        uint32_t buffered = ring_->Buffered();
        while (buffered < ahead && static_cast<int32_t>(pump_blocks_.size()) < kMaxBlocksPerPump) {
            const size_t at = pump_frames_.size();
            // Two samples per frame. The pointer is taken after the resize, since a resize may
            // move the buffer; later blocks are found again by offset, not by pointer.
            pump_frames_.resize(at + 2 * static_cast<size_t>(block));
            int16_t* frames = pump_frames_.data() + at;
            RenderBlockLocked(block, frames);
            WriteToDevice(frames, block);
            // A recording stops where its song ends.
            if (wav_ && (end_reported_ || !wav_->Append(frames, block))) wav_.reset();
            pump_blocks_.push_back(block);
            buffered += static_cast<uint32_t>(block);
            // end_reported_ keeps an ended song from being reported on every later pump. The break
            // makes the end event follow the audio up to the end.
            if (!end_reported_ && game_->player->Ended()) {
                end_reported_ = true;
                ended = true;
                break;
            }
        }
        // Read under the same lock as the render, so any StartSong after the unlock changes it.
        serial = song_serial_.load();
    }
    size_t at = 0;
    // Offsets advance by two samples per frame, as the blocks were appended.
    for (int32_t block : pump_blocks_) {
        Emit(ARCSND_EVENT_AUDIO, pump_frames_.data() + at, block);
        at += 2 * static_cast<size_t>(block);
    }
    // An end that a song change overtook is not reported.
    if (ended && song_serial_.load() == serial) Emit(ARCSND_EVENT_SONG_ENDED, nullptr, 0);
    return 0;
}

// The sound device gets the block scaled by the master volume; the WAV file
// and the audio event keep the block as rendered, as behind a system mixer.
void Engine::WriteToDevice(const int16_t* frames, int32_t block) {
    // 65535 passes the block through unscaled. Otherwise each sample is scaled in 64 bits and
    // truncated: 20000 at master 32768 gives 20000 × 32768 / 65535 = 10000. The result always fits
    // int16 because master is at most 65535. device_frames_ is used only with mutex_ held.
    const int32_t master = master_volume_.load();
    if (master >= 65535) {
        ring_->Write(frames, static_cast<uint32_t>(block));
        return;
    }
    const size_t samples = 2 * static_cast<size_t>(block);
    device_frames_.resize(samples);
    for (size_t i = 0; i < samples; ++i)
        device_frames_[i] = static_cast<int16_t>(static_cast<int64_t>(frames[i]) * master / 65535);
    ring_->Write(device_frames_.data(), static_cast<uint32_t>(block));
}

int32_t Engine::Render(int32_t song, int32_t first_frame, int16_t* frames, int32_t frame_count) {
    // Rejected while a load runs and before Init. frame_count 0 with null frames is accepted and
    // returns 0.
    if (!initialised_.load() || loading_.load()) return -1;
    if (first_frame < 0 || frame_count < 0 || (!frames && frame_count > 0)) return -1;
    // render_mutex_ is taken before mutex_, the only order used, so renders run one at a time.
    std::lock_guard<std::mutex> render_lock(render_mutex_);
    std::shared_ptr<LoadedGame> game;
    int32_t sample_rate = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!game_ || song < 0 || song > game_->highest_song) return -1;
        game = game_;
        sample_rate = sample_rate_;
    }
    // A load that came since gets a new copy; one that starts during this
    // call does not touch it (the copy keeps the old game's data alive), and
    // the next call sees the new game, or -1 while it loads.
    if (!renderer_ || renderer_->Game() != game.get()) {
        renderer_ = std::make_unique<SongRenderer>(game, sample_rate);
        // The complement differs from the current serial in every bit, so the first slice always
        // applies the mutes.
        renderer_mute_serial_ = ~mute_serial_.load();  // the mutes are picked up below
    }
    RenderSettings settings;
    settings.stereo_mix = stereo_mix_.load();
    settings.normalize = normalize_.load();
    // Rendered in slices, so that a mute made meanwhile is heard from the
    // next slice on, as in playback.
    constexpr int32_t kSliceFrames = 4096;
    int32_t written = 0;
    int32_t at = first_frame;
    while (true) {
        const uint64_t mute_serial = mute_serial_.load();
        if (mute_serial != renderer_mute_serial_) {
            std::vector<bool> muted;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // If another game has been loaded meanwhile, an empty list is applied instead of
                // that game's mutes.
                if (game_ == game) muted = muted_voices_;
            }
            renderer_->ApplyMutes(muted);
            renderer_mute_serial_ = mute_serial;
        }
        // For 10000 frames the slices are 4096, 4096 and 1808. The output offset is two samples
        // per frame written.
        const int32_t slice = std::min(kSliceFrames, frame_count - written);
        const int32_t done =
            renderer_->Render(song, at, frames + 2 * static_cast<size_t>(written), slice, settings);
        written += done;
        at += done;
        // A short slice ends the call, so the result may be less than frame_count.
        if (done < slice || written == frame_count) break;
    }
    return written;
}

// 0 when no game is loaded.
int32_t Engine::VoiceCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return game_ ? game_->player->VoiceCount() : 0;
}

const char* Engine::VoiceName(int32_t voice) {
    // thread_local: the returned pointer stays valid until the same thread calls VoiceName again.
    thread_local std::string name;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!game_ || voice < 0 || voice >= game_->player->VoiceCount()) return nullptr;
    name = game_->player->VoiceName(voice);
    return name.c_str();
}

// An out-of-range voice is ignored. The live player is muted at once; muted_voices_ keeps the mute
// for renders, grows on demand with unmuted entries, and the serial bump tells a render in
// progress to reload it.
void Engine::MuteVoice(int32_t voice, bool muted) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!game_ || voice < 0 || voice >= game_->player->VoiceCount()) return;
    game_->player->SetVoiceMuted(voice, muted);
    if (static_cast<size_t>(voice) >= muted_voices_.size()) muted_voices_.resize(voice + 1, false);
    muted_voices_[voice] = muted;
    mute_serial_.fetch_add(1);
}

// Boolean options are on only for exactly 1, so 2 counts as off. Turning WAV logging off closes
// the current recording at once under the lock. A sample rate set after Init is ignored. The start
// song is used up by the next Load.
void Engine::SetOption(int32_t option, int32_t value) {
    switch (option) {
        case ARCSND_OPT_START_SONG:
            start_song_.store(value);
            break;
        case ARCSND_OPT_WAV_LOGGING:
            wav_logging_.store(value == 1);
            if (value != 1) {
                std::lock_guard<std::mutex> lock(mutex_);
                wav_.reset();
            }
            break;
        case ARCSND_OPT_NORMALIZE:
            normalize_.store(value == 1);
            break;
        case ARCSND_OPT_SAMPLE_RATE:
            if (!initialised_.load()) sample_rate_option_.store(value);
            break;
        case ARCSND_OPT_KEEP_NORMALIZE:
            keep_normalize_.store(value == 1);
            break;
        case ARCSND_OPT_VOLUME:
            // Range limits: volume 0 to 1000, fade and stereo mix 0 to 100, master volume 0 to
            // 65535.
            volume_.store(std::clamp(value, 0, 1000));
            break;
        case ARCSND_OPT_FADE:
            fade_.store(std::clamp(value, 0, 100));
            break;
        case ARCSND_OPT_STEREO_MIX:
            stereo_mix_.store(std::clamp(value, 0, 100));
            break;
        case ARCSND_OPT_MASTER_VOLUME:
            master_volume_.store(std::clamp(value, 0, 65535));
            break;
        default:
            break;  // options 0, 4 and 5 have no effect on this engine
    }
}

// ROM queries pack the game index into the low 16 bits and the image index into the high 16, so
// 0x00030002 means game 2, image 3; a negative argument is rejected. A CRC of 0x80000000 or more
// comes back negative after the cast. The catalogue is built on demand, so games can be queried
// before Init.
int32_t Engine::InfoInt(int32_t query, int32_t argument) {
    const Catalogue& games = Games();
    const int32_t game = argument & 0xFFFF;
    const int32_t image = (argument >> 16) & 0xFFFF;
    switch (query) {
        case ARCSND_INFO_HAS_PARENT:
            return games.ValidGame(argument) && games.Game(argument).parent_index >= 0 ? 1 : 0;
        case ARCSND_INFO_GAME_COUNT:
            return games.GameCount();
        case ARCSND_INFO_LOADED_GAME:
            return loaded_game_.load();
        case ARCSND_INFO_HIGHEST_SONG:
            return highest_song_.load();
        case ARCSND_INFO_DEFAULT_SONG:
            return games.ValidGame(argument) ? games.Game(argument).default_song : 0;
        case ARCSND_INFO_BOARD:
            return games.ValidGame(argument) ? games.Game(argument).board : 0;
        case ARCSND_INFO_ROM_SIZE:
            return argument >= 0 && games.ValidImage(game, image)
                       ? static_cast<int32_t>(games.Image(game, image).size)
                       : 0;
        case ARCSND_INFO_ROM_CRC:
            return argument >= 0 && games.ValidImage(game, image)
                       ? static_cast<int32_t>(games.ExpectedCrc(game, image))
                       : 0;
        case ARCSND_INFO_ROM_COUNT:
            return games.ValidGame(argument) ? games.Game(argument).image_count : 0;
        case ARCSND_INFO_NORMALIZE_GAIN:
            // The gain is reported only while normalizing is on.
            return normalize_.load() ? normalize_gain_.load() : 0;
        default:
            return 0;
    }
}

// The returned strings belong to catalogues that are never freed, so the pointers stay valid.
// System and hardware texts are looked up by board index, not by game.
const char* Engine::InfoStr(int32_t query, int32_t argument) {
    const Catalogue& games = Games();
    const std::vector<BoardInfo>& boards = games.BoardList();
    const bool valid_game = games.ValidGame(argument);
    const bool valid_board = argument >= 0 && argument < static_cast<int32_t>(boards.size());
    switch (query) {
        case ARCSND_TEXT_SET_NAME:
            return valid_game ? games.Game(argument).set_name.c_str() : nullptr;
        case ARCSND_TEXT_TITLE:
            return valid_game ? games.Game(argument).title.c_str() : nullptr;
        case ARCSND_TEXT_PARENT:
            return valid_game ? games.Game(argument).parent.c_str() : nullptr;
        case ARCSND_TEXT_VERSION:
            return kVersion;
        case ARCSND_TEXT_MAKER:
            return valid_game ? games.Game(argument).maker.c_str() : nullptr;
        case ARCSND_TEXT_SYSTEM:
            return valid_board ? boards[argument].system.c_str() : nullptr;
        case ARCSND_TEXT_HARDWARE:
            return valid_board ? boards[argument].hardware.c_str() : nullptr;
        case ARCSND_TEXT_ROM_NAME: {
            const int32_t game = argument & 0xFFFF;
            const int32_t image = (argument >> 16) & 0xFFFF;
            return argument >= 0 && games.ValidImage(game, image)
                       ? games.Image(game, image).name.c_str()
                       : nullptr;
        }
        case ARCSND_TEXT_YEAR:
            return valid_game ? games.Game(argument).year.c_str() : nullptr;
        default:
            return nullptr;
    }
}

}  // namespace arcsnd
