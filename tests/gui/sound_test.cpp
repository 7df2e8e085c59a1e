// The sound player: the wave decoder, the mixer's order of sounds, and playing on a machine that
// may have no sound server, which never fails a command.
#include "shell/sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

// Emits the low `bytes` bytes of `v`, least significant first, which is the byte order of RIFF
// numbers on any host. Word(0x4000, 2) gives the bytes 00 40. Higher bytes are dropped, so a
// negative sample is passed as its bit pattern: Word(0xC00000, 3) is -0x400000 in 24 bits.
std::string Word(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// A short 16-bit mono PCM wave of silence.
std::string SilentWave() {
    const std::uint32_t samples = 800;
    // Two bytes a sample make 1600 bytes of data. The RIFF size below is 36 more, 1636: 4 for
    // "WAVE", 24 for the format chunk with its header, and 8 for the header of the data chunk.
    const std::uint32_t data = samples * 2;
    return "RIFF" + Word(36 + data, 4) + "WAVEfmt " + Word(16, 4) + Word(1, 2) + Word(1, 2) +
           Word(8000, 4) + Word(16000, 4) + Word(2, 2) + Word(16, 2) + "data" + Word(data, 4) +
           std::string(data, '\0');
}

TEST(SoundPlayerTest, PlaysPresentAndMissingFilesOneAfterAnotherWithoutFailing) {
    testing::ScratchDir scratch;
    std::filesystem::create_directory("sounds");
    testing::WriteBytes("sounds/button.wav", SilentWave());
    PulseSoundPlayer player;
    // One of the two paths has no file, and the loop below also plays a path that was never
    // preloaded, so both ways of missing a sound are covered.
    player.Preload({"sounds/button.wav", "sounds/absent.wav"});
    for (const char* path :
         {"sounds/button.wav", "sounds/missing.wav", "sounds/button.wav", "sounds/button.wav"}) {
        EXPECT_NO_THROW(player.Play(path)) << path;
    }
}

// A RIFF file of the given chunks, each "id" + body (padded to even length as the format asks).
std::string Riff(const std::vector<std::pair<std::string, std::string>>& chunks) {
    std::string body = "WAVE";
    for (const auto& [id, bytes] : chunks) {
        // The size field holds the unpadded length while the RIFF size counts the padding too.
        // "abc" is written with size 3 and takes 4 bytes, so a reader has to skip the extra byte
        // to find the next chunk.
        body += id + Word(static_cast<std::uint32_t>(bytes.size()), 4) + bytes;
        if (bytes.size() % 2) body += '\0';
    }
    return "RIFF" + Word(static_cast<std::uint32_t>(body.size()), 4) + body;
}

std::string Format(int tag, int channels, int rate, int bits) {
    // Bytes of one frame over all channels: stereo at 16 bits gives 4. The division rounds down,
    // so 4-bit mono gives 0 and 12-bit mono gives 1; the cases that use those are expected to be
    // refused.
    const int align = channels * bits / 8;
    return Word(static_cast<std::uint32_t>(tag), 2) +
           Word(static_cast<std::uint32_t>(channels), 2) +
           Word(static_cast<std::uint32_t>(rate), 4) +
           Word(static_cast<std::uint32_t>(rate * align), 4) +
           Word(static_cast<std::uint32_t>(align), 2) + Word(static_cast<std::uint32_t>(bits), 2);
}

std::string Float(float value) {
    std::uint32_t raw;
    // The bits are copied, not converted, so a NaN or an out-of-range value reaches the file
    // unchanged.
    std::memcpy(&raw, &value, sizeof raw);
    return Word(raw, 4);
}

struct DecodeCase {
    const char* name;
    std::string file;
    // Empty means that the decoder refuses the file. A list of no samples is a different result: a
    // valid wave whose data chunk is empty.
    std::optional<PcmSamples> expected;
};

TEST(WaveDecoderTest, DecodesEveryPcmLayoutIntoMonoSamplesAndRefusesTheRest) {
    const int rate = SoundMixer::kRate;
    const std::string fmt16 = Format(1, 1, rate, 16);
    // As signed numbers: 0, 16384, -16384 and 32767. The expected values fit a full scale of
    // 32767: 32767 / 32768 * 32767 is just over 32766, and 16384 scales to 16383.5, which rounds
    // to 16384.
    const std::string samples16 =
        Word(0x0000, 2) + Word(0x4000, 2) + Word(0xC000, 2) + Word(0x7FFF, 2);
    // Most cases keep the mixer's rate so that only the sample layout is tested. At twice the rate
    // samples 0 and 2 remain; at half the rate two samples become four, the third being the second
    // original and the last one repeating it. The file cut short has 44 header bytes and 5 of its
    // 8 data bytes, so two whole samples survive and the odd byte is dropped. The size 0xFFFFFFF0
    // would wrap a 32-bit offset if added to the chunk's position.
    const std::vector<DecodeCase> cases = {
        {"16-bit mono at the mixer's rate", Riff({{"fmt ", fmt16}, {"data", samples16}}),
         PcmSamples{0, 16384, -16384, 32766}},
        {"8-bit", Riff({{"fmt ", Format(1, 1, rate, 8)}, {"data", "\x80\xC0\x40"}}),
         PcmSamples{0, 16384, -16384}},
        {"24-bit",
         Riff({{"fmt ", Format(1, 1, rate, 24)}, {"data", Word(0x400000, 3) + Word(0xC00000, 3)}}),
         PcmSamples{16384, -16384}},
        {"32-bit", Riff({{"fmt ", Format(1, 1, rate, 32)}, {"data", Word(0x40000000, 4)}}),
         PcmSamples{16384}},
        {"32-bit float, out of range and not a number",
         Riff({{"fmt ", Format(3, 1, rate, 32)},
               {"data", Float(0.5f) + Float(-2.0f) + Float(std::nanf(""))}}),
         PcmSamples{16384, -32767, 0}},
        {"stereo averaged",
         Riff({{"fmt ", Format(1, 2, rate, 16)}, {"data", Word(0x4000, 2) + Word(0x0000, 2)}}),
         PcmSamples{8192}},
        {"extensible format naming PCM",
         Riff({{"fmt ", Format(0xFFFE, 1, rate, 16) + Word(22, 2) + Word(16, 2) + Word(0, 4) +
                            Word(1, 2) + std::string(14, 'x')},
               {"data", Word(0x4000, 2)}}),
         PcmSamples{16384}},
        {"twice the rate: every other sample",
         Riff({{"fmt ", Format(1, 1, 2 * rate, 16)}, {"data", samples16}}), PcmSamples{0, -16384}},
        {"half the rate: halfway samples between",
         Riff({{"fmt ", Format(1, 1, rate / 2, 16)}, {"data", Word(0x0000, 2) + Word(0x4000, 2)}}),
         PcmSamples{0, 8192, 16384, 16384}},
        {"an odd-sized chunk before the format and a list after the data",
         Riff({{"junk", "abc"}, {"fmt ", fmt16}, {"data", Word(0x4000, 2)}, {"LIST", "info"}}),
         PcmSamples{16384}},
        {"a data chunk cut short keeps its whole samples",
         Riff({{"fmt ", fmt16}, {"data", samples16}}).substr(0, 44 + 5), PcmSamples{0, 16384}},
        {"no samples", Riff({{"fmt ", fmt16}, {"data", ""}}), PcmSamples{}},
        {"not a RIFF file", "RIFX" + Riff({{"fmt ", fmt16}, {"data", samples16}}).substr(4),
         std::nullopt},
        {"a compressed format", Riff({{"fmt ", Format(2, 1, rate, 4)}, {"data", samples16}}),
         std::nullopt},
        {"no channels", Riff({{"fmt ", Format(1, 0, rate, 16)}, {"data", samples16}}),
         std::nullopt},
        {"no rate", Riff({{"fmt ", Format(1, 1, 0, 16)}, {"data", samples16}}), std::nullopt},
        {"12 bits", Riff({{"fmt ", Format(1, 1, rate, 12)}, {"data", samples16}}), std::nullopt},
        {"no format chunk", Riff({{"data", samples16}}), std::nullopt},
        {"no data chunk", Riff({{"fmt ", fmt16}}), std::nullopt},
        {"a format chunk cut short", Riff({{"fmt ", fmt16.substr(0, 10)}, {"data", samples16}}),
         std::nullopt},
        {"a chunk size beyond the file",
         "RIFF" + Word(40, 4) + "WAVEfmt " + Word(0xFFFFFFF0u, 4) + fmt16, std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(DecodeWave(c.file, rate), c.expected) << c.name;
    }
}

TEST(WaveDecoderTest, RandomDamageNeverReadsOutsideTheFile) {
    const std::string good =
        Riff({{"fmt ", Format(1, 2, 44100, 16)}, {"data", std::string(400, '\x11')}});
    // The fixed seed repeats the same damage in each run, so a failing round can be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        // The remainder is taken of size + 1 so that both the empty file and the whole one can
        // come up. The loop below then overwrites up to four bytes, in the headers or in the data,
        // and skips an empty file because a remainder by zero is undefined.
        std::string file = good.substr(0, random() % (good.size() + 1));
        for (int i = 0; i < 4 && !file.empty(); ++i)
            file[random() % file.size()] = static_cast<char>(random());
        // Refusing and decoding are both acceptable. The length needs its bound because damage can
        // hit the rate field: 100 stereo frames at a rate of 1 would otherwise last 100 seconds.
        const std::optional<PcmSamples> samples = DecodeWave(file, SoundMixer::kRate);
        if (samples) {
            // Never more than the longest sound the decoder keeps.
            EXPECT_LE(samples->size(), static_cast<std::size_t>(SoundMixer::kRate) * 60);
        }
    }
}

// `count` rising samples from `first`: every sample tells where it came from.
PcmSamples Rising(int first, std::size_t count) {
    // The values must fit 16 bits. The highest one used in these tests is 99 * 300 + 399 = 30099.
    PcmSamples samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(first + static_cast<int>(i));
    return samples;
}

PcmSound Ramp(int first, std::size_t count) {
    return std::make_shared<const PcmSamples>(Rising(first, count));
}

// The pieces one after another, then silence up to `length`.
PcmSamples Heard(const std::vector<PcmSamples>& pieces, std::size_t length) {
    PcmSamples out;
    for (const PcmSamples& piece : pieces) out.insert(out.end(), piece.begin(), piece.end());
    // Resizing would also cut pieces that are longer than `length`, so callers pass at least their
    // sum.
    out.resize(length, 0);
    return out;
}

TEST(SoundMixerTest, ASoundAskedForInSilenceIsWrittenWhole) {
    SoundMixer mixer;
    // Start takes a sound and the stream position at which it is asked for, and returns the
    // samples to play from that position on.
    EXPECT_EQ(mixer.Start(Ramp(1000, 300), 5000), Rising(1000, 300));
}

TEST(SoundMixerTest, ANewSoundCutsOffThePlayingOneAndStartsFromItsStart) {
    const std::size_t least = SoundMixer::kLeastHeard;
    struct Case {
        const char* name;
        std::size_t askedAfter;  // samples after the first sound began
        PcmSamples expected;     // what the stream plays from then on
    };
    // The first sound covers 7000 to 7500. Asked 250 samples in, the new one gives its 100 samples
    // and then 150 of silence, which replace the rest of the first. Within the tick, the remaining
    // least - least / 2 samples of the first come before the new sound. At 600 nothing is left to
    // replace, so no silence follows.
    const std::vector<Case> cases = {
        {"well into the first sound", 250, Heard({Rising(-5000, 100)}, 250)},
        {"just at the end of its tick", least, Heard({Rising(-5000, 100)}, 500 - least)},
        {"an instant after the first: its tick is heard", 0,
         Heard({Rising(1000, least), Rising(-5000, 100)}, 500)},
        {"within the first's tick: the rest of it", least / 2,
         Heard({Rising(1000 + static_cast<int>(least / 2), least - least / 2), Rising(-5000, 100)},
               500 - least / 2)},
        {"after the first ended", 600, Rising(-5000, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundMixer mixer;
        mixer.Start(Ramp(1000, 500), 7000);
        EXPECT_EQ(mixer.Start(Ramp(-5000, 100), 7000 + static_cast<std::int64_t>(c.askedAfter)),
                  c.expected);
    }
}

TEST(SoundMixerTest, TheSameSoundAskedForAgainStartsOver) {
    SoundMixer mixer;
    const PcmSound click = Ramp(100, 400);
    mixer.Start(click, 0);
    // At 200 the first run has 200 samples left, fewer than the 400 of the restart, so no silence
    // is added. The same holds at 500, which is 300 samples into the second run.
    EXPECT_EQ(mixer.Start(click, 200), Rising(100, 400));
    EXPECT_EQ(mixer.Start(click, 500), Rising(100, 400));
}

TEST(SoundMixerTest, SoundsAskedForAtOnceEachSoundTheirTickInOrder) {
    const std::size_t least = SoundMixer::kLeastHeard;
    SoundMixer mixer;
    mixer.Start(Ramp(0, 500), 0);
    mixer.Start(Ramp(3000, 500), 0);
    // The second sound was due to begin at `least` and run 500 samples, so the answer has to reach
    // least + 500. The third is short, and silence covers what remains of the second.
    EXPECT_EQ(mixer.Start(Ramp(9000, 50), 0),
              Heard({Rising(0, least), Rising(3000, least), Rising(9000, 50)}, least + 500));
}

TEST(SoundMixerTest, AFloodOfSoundsAtOnceKeepsOnlyTheLastTicksWaiting) {
    const std::size_t least = SoundMixer::kLeastHeard;
    SoundMixer mixer;
    PcmSamples last;
    // All requests come at position 0, so no tick has time to play and the queue can only grow.
    // Only the answer to the last request is kept for the check.
    for (int i = 0; i < 100; ++i) last = mixer.Start(Ramp(i * 300, 400), 0);
    std::vector<PcmSamples> heard;
    // Starts at sound 99 - kMostTicks and ends at 98, which makes kMostTicks waiting ticks before
    // the last sound, played whole. Ramps begin 300 apart, so the first value of each tick shows
    // which sound it is.
    for (int i = 100 - 1 - static_cast<int>(SoundMixer::kMostTicks); i < 99; ++i) {
        heard.push_back(Rising(i * 300, least));
    }
    heard.push_back(Rising(99 * 300, 400));
    EXPECT_EQ(last, Heard(heard, SoundMixer::kMostTicks * least + 400));
}

TEST(SoundMixerTest, AnUnplayableFileStopsTheSoundThatPlays) {
    SoundMixer mixer;
    EXPECT_EQ(mixer.Start(nullptr, 0), PcmSamples{});  // nothing to stop
    mixer.Start(Ramp(0, 500), 100);
    // The sound runs from 100 to 600, so at 350 there are 250 samples to silence.
    EXPECT_EQ(mixer.Start(nullptr, 350), PcmSamples(250, 0));
    // The silence up to 600 still counts as written: at 360 the answer is 240 samples long, 20 of
    // sound and 220 of silence.
    EXPECT_EQ(mixer.Start(Ramp(0, 20), 360), Heard({Rising(0, 20)}, 240));
}

TEST(SoundPlayerTest, WithoutASoundServerPlaysNothingAndNeverFails) {
    testing::ScratchDir scratch;
    std::filesystem::create_directory("sounds");
    testing::WriteBytes("sounds/button.wav", SilentWave());
    const char* before = std::getenv("PULSE_SERVER");
    // A copy is needed because setenv may invalidate the pointer that getenv returned.
    const std::string saved = before != nullptr ? before : "";
    ::setenv("PULSE_SERVER", ("unix:" + (scratch.path() / "no-server").string()).c_str(), 1);
    {
        // The player is created after the variable is set and destroyed at the end of this block,
        // before the variable is restored, so it lives wholly under the address where no server
        // listens.
        PulseSoundPlayer player;
        player.Preload({"sounds/button.wav"});
        player.Play("sounds/button.wav");  // while the attempt to connect is still under way
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (int i = 0; i < 50; ++i)
            player.Play(i % 2 ? "sounds/button.wav" : "sounds/missing.wav");
        // A second later a sound tries the server again, and fails again.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        player.Play("sounds/button.wav");
        // Gives the second attempt time to fail before the connection is asked about.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(player.Connected());
    }
    // The pointer is only compared here, not read. An unset variable has to be removed again,
    // since setting it to an empty string would not restore the same state.
    if (before != nullptr) {
        ::setenv("PULSE_SERVER", saved.c_str(), 1);
    } else {
        ::unsetenv("PULSE_SERVER");
    }
}

}  // namespace
}  // namespace nonogram
