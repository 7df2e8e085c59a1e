/*
 * Turns wave files into mono 16-bit samples and plays them through one PulseAudio stream. The
 * player takes a sound from its cache, or reads and decodes the file, and hands it to Stream;
 * there SoundMixer joins it to what must still be heard of the last block, and the result is
 * written over what the server has not read yet. Connecting goes on in the library's thread: a
 * ready context opens the stream and a ready stream sets connected. A sound played before that is
 * dropped.
 */
#include "shell/sound.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace nonogram {

namespace {

// Sound files larger than this are not read.
constexpr std::uintmax_t kMostFileBytes = 32u << 20;
constexpr int kLongestSeconds = 60;
// The latency asked of the server: how far ahead of the loudspeaker it reads the stream.
constexpr pa_usec_t kStreamLatencyUsec = 10'000;
// A lost connection is tried again on a later sound, at most this often.
constexpr auto kReconnectPause = std::chrono::seconds(1);

// Reads `count` bytes, at most 4, from the highest down: 44 AC gives 0xAC44, which is 44100. The
// caller makes sure that they lie inside `bytes`. Without the cast to unsigned char, a byte above
// 0x7F could spread its sign over the higher bits.
std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// Scaling by 32767 on both sides keeps the result in range: 1.0 gives 32767 and -1.0 gives -32767.
std::int16_t ToSample(double value) {
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

}  // namespace

// Gives the sound as mono samples at `rate`. Nothing comes back for a format it does not take,
// while a proper file without one whole frame gives an empty list, which counts as a sound.
std::optional<PcmSamples> DecodeWave(std::string_view bytes, int rate) {
    if (rate <= 0 || bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" ||
        bytes.substr(8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::uint32_t tag = 0, channels = 0, sourceRate = 0, bits = 0;
    bool haveFormat = false, haveData = false;
    std::string_view data;
    // The condition guarantees a whole chunk header, so bytes.size() - body below cannot wrap
    // around.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = LittleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // A chunk cut off by the end of the file keeps what it holds.
        const std::size_t length = std::min(size, bytes.size() - body);
        // Only the first format chunk and the first data chunk count; other chunks are stepped
        // over.
        if (id == "fmt " && length >= 16 && !haveFormat) {
            tag = LittleEndian(bytes, body, 2);
            channels = LittleEndian(bytes, body + 2, 2);
            sourceRate = LittleEndian(bytes, body + 4, 4);
            bits = LittleEndian(bytes, body + 14, 2);
            // Tag 0xFFFE marks the extensible format, whose actual tag is the first two bytes of
            // the subformat at offset 24; hence the 26 bytes needed.
            if (tag == 0xFFFE && length >= 26) tag = LittleEndian(bytes, body + 24, 2);
            haveFormat = true;
        } else if (id == "data" && !haveData) {
            data = bytes.substr(body, length);
            haveData = true;
        }
        if (length < size) break;
        // Chunks start at even offsets, so a body of 5 bytes is followed by one byte of padding
        // and takes up 6.
        at = body + size + (size & 1);
    }
    // Tag 1 is integer PCM, tag 3 floating point.
    const bool integer = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = tag == 3 && bits == 32;
    if (!haveFormat || !haveData || !(integer || floating) || channels < 1 || channels > 64 ||
        sourceRate < 1000 || sourceRate > 384000) {
        return std::nullopt;
    }
    const std::size_t width = bits / 8;
    const std::size_t frame = width * channels;
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, 4 bytes a frame,
    // make 2 frames. Anything past kLongestSeconds is cut off.
    const std::size_t frames = std::min<std::size_t>(
        data.size() / frame, static_cast<std::size_t>(sourceRate) * kLongestSeconds);

    const auto channelValue = [&](std::size_t at) -> double {
        if (floating) {
            float value;
            const std::uint32_t raw = LittleEndian(data, at, 4);
            std::memcpy(&value, &raw, sizeof value);
            // An infinity or NaN becomes silence, since a NaN would pass through the clamp in
            // ToSample and have no valid rounding.
            return std::isfinite(value) ? static_cast<double>(value) : 0.0;
        }
        const std::uint32_t raw = LittleEndian(data, at, static_cast<int>(width));
        switch (bits) {
            case 8:
                // 8-bit samples are unsigned with silence at 128; the wider ones are signed.
                return (static_cast<double>(raw) - 128.0) / 128.0;
            case 16:
                return static_cast<std::int16_t>(raw) / 32768.0;
            case 24: {
                // Moving the 24 bits to the top and back copies the sign down: 0xFFFFFF becomes
                // 0xFFFFFF00 and then -1.
                const std::int32_t value = static_cast<std::int32_t>(raw << 8) >> 8;
                return value / 8388608.0;
            }
            default:
                return static_cast<std::int32_t>(raw) / 2147483648.0;
        }
    };
    // The mean of the channels, not their sum, so that a full-scale sound does not clip: 0.5 and
    // -0.25 give 0.125.
    const auto frameValue = [&](std::size_t index) {
        double sum = 0;
        for (std::size_t c = 0; c < channels; ++c) sum += channelValue(index * frame + c * width);
        return sum / channels;
    };

    PcmSamples out;
    if (frames == 0) return out;
    if (sourceRate == static_cast<std::uint32_t>(rate)) {
        out.reserve(frames);
        for (std::size_t i = 0; i < frames; ++i) out.push_back(ToSample(frameValue(i)));
        return out;
    }
    const std::size_t count = static_cast<std::size_t>(
        static_cast<std::uint64_t>(frames) * static_cast<std::uint64_t>(rate) / sourceRate);
    out.reserve(count);
    // Source frames per output sample. From 22050 to 44100 Hz the step is 0.5, so sample 3 lies at
    // 1.5, halfway between frames 1 and 2.
    const double step = static_cast<double>(sourceRate) / rate;
    for (std::size_t j = 0; j < count; ++j) {
        const double position = j * step;
        const std::size_t i = std::min(static_cast<std::size_t>(position), frames - 1);
        const double part = position - static_cast<double>(i);
        // Past the last frame there is nothing to blend with, so that frame's value is held.
        const double next = i + 1 < frames ? frameValue(i + 1) : frameValue(i);
        out.push_back(ToSample(frameValue(i) * (1 - part) + next * part));
    }
    return out;
}

// Makes the block to write at `now`, counted in samples: the unheard rest of the last sound's
// tick, then the new sound, then silence. If kLeastHeard were 1000, a sound started 200 samples
// into a block of 5000 with onset 0 would follow 800 kept samples and begin at onset 800, and the
// block would be at least 4800 long.
PcmSamples SoundMixer::Start(const PcmSound& sound, std::int64_t now) {
    // What of the last block is still to play, and how much of it must be kept: up to the end of
    // its sound's tick (the ticks of the sounds before it come first in the block).
    const std::int64_t played = std::max<std::int64_t>(0, now - written_);
    const std::size_t from = static_cast<std::size_t>(
        std::min<std::int64_t>(played, static_cast<std::int64_t>(block_.size())));
    const std::size_t tickEnd = std::min(block_.size(), onset_ + std::min(length_, kLeastHeard));
    // Limits the kept part to kMostTicks ticks by dropping the oldest, so quick repeats cannot
    // pile up an ever longer delay. The comparison before the subtraction keeps the unsigned value
    // from wrapping.
    const std::size_t keepFrom =
        std::max(from, tickEnd > kMostTicks * kLeastHeard ? tickEnd - kMostTicks * kLeastHeard
                                                          : std::size_t{0});
    PcmSamples out;
    if (tickEnd > keepFrom) {
        out.assign(block_.begin() + static_cast<long>(keepFrom),
                   block_.begin() + static_cast<long>(tickEnd));
    }
    onset_ = out.size();
    // A null sound has length 0 and adds nothing, so the kept tick is followed by silence alone.
    length_ = sound ? sound->size() : 0;
    if (sound) out.insert(out.end(), sound->begin(), sound->end());
    // Silence over the rest of the last block, which the stream would otherwise still play.
    out.resize(std::max(out.size(), block_.size() - from), 0);
    block_ = out;
    written_ = now;
    return out;
}

// One playback stream on the client library's own thread. Every member is used with the loop's
// lock held: the callbacks run with it, the player takes it.
struct PulseSoundPlayer::Stream {
    // If the loop cannot be made or started, `loop` stays null, and Play and the destructor then
    // do nothing. Connect needs the lock because the loop's thread is already running.
    explicit Stream(std::atomic<bool>& connectedFlag) : connected(connectedFlag) {
        loop = pa_threaded_mainloop_new();
        if (loop == nullptr) return;
        if (pa_threaded_mainloop_start(loop) < 0) {
            pa_threaded_mainloop_free(loop);
            loop = nullptr;
            return;
        }
        pa_threaded_mainloop_lock(loop);
        Connect();
        pa_threaded_mainloop_unlock(loop);
    }

    ~Stream() {
        if (loop == nullptr) return;
        pa_threaded_mainloop_lock(loop);
        Disconnect();
        pa_threaded_mainloop_unlock(loop);
        // Stopping waits for the loop's thread, which may need the lock to finish; it must
        // therefore be released first.
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }

    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    void Play(const PcmSound& sound) {
        if (loop == nullptr) return;
        pa_threaded_mainloop_lock(loop);
        const pa_context_state_t state =
            context ? pa_context_get_state(context) : PA_CONTEXT_TERMINATED;
        const bool mayTryAgain = std::chrono::steady_clock::now() - lastAttempt >= kReconnectPause;
        // A context still connecting counts as good, so an attempt under way is left alone.
        if (!PA_CONTEXT_IS_GOOD(state) && mayTryAgain) {
            Disconnect();
            Connect();
        } else if (state == PA_CONTEXT_READY && mayTryAgain &&
                   (stream == nullptr || !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))) {
            // The connection is fine and only the stream is missing or broken, so the context is
            // kept.
            CloseStream();
            lastAttempt = std::chrono::steady_clock::now();
            OpenStream();
        }
        if (connected) {
            // The mixer is told of a sound only when it can be written, so its record follows what
            // the stream was given.
            const PcmSamples block = mixer.Start(sound, Now());
            // Written where the server reads next, over what was queued: heard once the sound
            // already on its way to the loudspeaker has gone out.
            if (!block.empty() &&
                pa_stream_write(stream, block.data(), block.size() * sizeof(block[0]), nullptr, 0,
                                PA_SEEK_RELATIVE_ON_READ) == 0) {
                // Starts playing at once, without waiting for the server's prebuffer to fill. The
                // returned operation is a reference of ours and has to be released.
                if (pa_operation* o = pa_stream_trigger(stream, nullptr, nullptr)) {
                    pa_operation_unref(o);
                }
            }
        }
        pa_threaded_mainloop_unlock(loop);
    }

    // The steady clock counted in samples, the unit the mixer reckons in. Multiplying before
    // dividing keeps the precision: at 44100 Hz, 1000 microseconds are 44 samples.
    static std::int64_t Now() {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::microseconds>(since).count() *
               SoundMixer::kRate / 1'000'000;
    }

    // Without a server the attempt fails on the loop's thread; no server is started for us.
    void Connect() {
        // Noted before anything can fail, so that a failed attempt also starts the pause.
        lastAttempt = std::chrono::steady_clock::now();
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Nonogram");
        if (context == nullptr) return;
        pa_context_set_state_callback(context, &Stream::OnContextState, this);
        pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
    }

    void CloseStream() {
        connected = false;
        if (stream == nullptr) return;
        // The callback is taken off first, so that disconnecting cannot call back into this
        // object.
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        stream = nullptr;
    }

    void Disconnect() {
        CloseStream();
        if (context != nullptr) {
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
            pa_context_unref(context);
            context = nullptr;
        }
        // Nothing is queued on a new connection, so the mixer must not carry over the rest of an
        // old block.
        mixer = SoundMixer();
    }

    void OpenStream() {
        const pa_sample_spec format{PA_SAMPLE_S16NE, SoundMixer::kRate, 1};
        stream = pa_stream_new(context, "Game sounds", &format, nullptr);
        if (stream == nullptr) return;
        pa_stream_set_state_callback(stream, &Stream::OnStreamState, this);
        pa_buffer_attr buffer;
        buffer.maxlength = static_cast<std::uint32_t>(-1);
        // The length in bytes: at 48000 Hz, 10 ms are 480 samples or 960 bytes. The fields set to
        // -1 leave the choice to the server.
        buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kStreamLatencyUsec, &format));
        buffer.prebuf = static_cast<std::uint32_t>(-1);
        buffer.minreq = static_cast<std::uint32_t>(-1);
        buffer.fragsize = static_cast<std::uint32_t>(-1);
        // A small latency asked for keeps the server's own buffer short; the sounds themselves
        // are queued in full, so nothing has to be written in time while they play.
        pa_stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr,
                                   nullptr);
    }

    static void OnContextState(pa_context* context, void* self) {
        auto& me = *static_cast<Stream*>(self);
        switch (pa_context_get_state(context)) {
            case PA_CONTEXT_READY:
                if (me.stream == nullptr) me.OpenStream();
                break;
            case PA_CONTEXT_FAILED:
            case PA_CONTEXT_TERMINATED:
                // Only the flag is cleared here; a later Play takes the old context down and
                // connects anew.
                me.connected = false;
                break;
            default:
                break;
        }
    }

    static void OnStreamState(pa_stream* stream, void* self) {
        static_cast<Stream*>(self)->connected = pa_stream_get_state(stream) == PA_STREAM_READY;
    }

    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    SoundMixer mixer;
    // Refers to the player's own flag, which must outlive the stream because the loop's thread
    // writes to it.
    std::atomic<bool>& connected;
    std::chrono::steady_clock::time_point lastAttempt;
};

PulseSoundPlayer::PulseSoundPlayer() : stream_(std::make_unique<Stream>(connected_)) {}

// Defined here, where Stream is a complete type, as the unique_ptr needs for deleting it.
PulseSoundPlayer::~PulseSoundPlayer() = default;

// Gives the decoded sound for a path, or null if the file is missing, too large or not decodable.
// A success is kept under the path as spelled, so later changes to the file go unnoticed.
PcmSound PulseSoundPlayer::SoundFor(const std::string& path) {
    const auto found = sounds_.find(path);
    if (found != sounds_.end()) return found->second;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMostFileBytes) return nullptr;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::optional<PcmSamples> samples = DecodeWave(bytes, SoundMixer::kRate);
    if (!samples) return nullptr;  // not kept: the file may yet appear
    PcmSound sound = std::make_shared<const PcmSamples>(std::move(*samples));
    sounds_.emplace(path, sound);
    return sound;
}

// Fills the cache ahead of time, so that the first Play of these paths need not wait for reading
// and decoding. A file that fails is skipped and tried again when played.
void PulseSoundPlayer::Preload(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) SoundFor(path);
}

void PulseSoundPlayer::Play(const std::string& path) {
    // A file that cannot be played still stops the sound that plays.
    stream_->Play(SoundFor(path));
}

}  // namespace nonogram
