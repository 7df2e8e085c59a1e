// The sound player of the game: wave files decoded once into memory and played by a small mixer of
// our own on one playback stream of the PulseAudio client library.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/services.h"

namespace nonogram {

// Mono 16-bit samples at `SoundMixer::kRate`.
using PcmSamples = std::vector<std::int16_t>;
using PcmSound = std::shared_ptr<const PcmSamples>;

// Decodes a RIFF WAVE file of integer PCM (8, 16, 24 or 32 bits) or 32-bit float PCM, any number
// of channels, at 1000 to 384000 Hz, into mono 16-bit samples at `rate` (the channels averaged,
// the rate changed by linear interpolation, at most 60 seconds). Nothing for anything else.
std::optional<PcmSamples> DecodeWave(std::string_view bytes, int rate);

// What the stream plays. Every sound asked for is written to the stream at once, in full, where
// the server reads next; this mixer makes that block. A new sound stops the one playing and starts
// from its beginning, but never before the one it replaces has sounded its first `kLeastHeard`
// samples: a sound asked for an instant after another (the success sound after the button sound)
// lets the first one be heard as a short tick. Times are counted in samples of a steady clock.
class SoundMixer {
  public:
    static constexpr int kRate = 22050;
    static constexpr std::size_t kLeastHeard = kRate / 125;  // 8 ms
    // Ticks of earlier sounds that may still wait before a new sound starts.
    static constexpr std::size_t kMostTicks = 2;

    // The block to play from `now` on when `sound` is asked for (nothing for a missing file): the
    // rest of the ticks still due, the sound, then silence over whatever was queued before.
    PcmSamples Start(const PcmSound& sound, std::int64_t now);

  private:
    PcmSamples block_;          // the last block written
    std::int64_t written_ = 0;  // when it began to play
    std::size_t onset_ = 0;     // where its sound begins in it
    std::size_t length_ = 0;    // and how long that sound is
};

class PulseSoundPlayer : public SoundPlayer {
  public:
    // Starts connecting to the sound server in the background; without one the player is silent.
    PulseSoundPlayer();
    ~PulseSoundPlayer() override;
    PulseSoundPlayer(const PulseSoundPlayer&) = delete;
    PulseSoundPlayer& operator=(const PulseSoundPlayer&) = delete;

    // Starts the sound at `path` (relative to the current directory) and returns at once. A missing
    // or unreadable file, or a machine without a sound server, plays nothing.
    void Play(const std::string& path) override;
    // Loads sounds ahead of their first play.
    void Preload(const std::vector<std::string>& paths);
    // Whether the stream to the sound server is open, so that a sound asked for now is heard.
    bool Connected() const { return connected_; }

  private:
    struct Stream;
    PcmSound SoundFor(const std::string& path);

    std::map<std::string, PcmSound> sounds_;
    std::atomic<bool> connected_{false};
    std::unique_ptr<Stream> stream_;
};

}  // namespace nonogram
