// The five sounds in the program folder: 16-bit PCM WAV files, short, audible, distinct, and a
// rising success phrase.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace nonogram {
namespace {

namespace fs = std::filesystem;

// Fields start at zero, so a wave that could not be read fails the format, bits, channels and rate
// checks instead of passing by accident.
struct Wave {
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::vector<double> samples;  // of the first channel, -1..1
    // There is one sample per frame whatever the channel count, so dividing by the rate gives the
    // duration; a rate of 0 gives 0 seconds, not a division by zero.
    double Seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};

// Reads a little-endian number by starting at its last byte and shifting left: bytes 44 AC (hex)
// give 0xAC44, 44100. At most four bytes fit the result, and at() throws beyond the end of the
// text.
std::uint32_t Le(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// Reads the RIFF chunks; leaves fields 0 when a chunk is missing.
Wave ReadWave(const fs::path& path) {
    const std::string bytes = testing::ReadBytes(path);
    Wave wave;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return wave;
    // Each chunk is a four-letter id, a four-byte size and then the body, so eight bytes must
    // remain for another step.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = Le(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // A chunk that claims more bytes than are left ends the walk; what was read before it is
        // kept.
        if (body + size > bytes.size()) break;
        if (id == "fmt ") {
            wave.format = static_cast<int>(Le(bytes, body, 2));
            wave.channels = static_cast<int>(Le(bytes, body + 2, 2));
            wave.rate = static_cast<int>(Le(bytes, body + 4, 4));
            wave.bits = static_cast<int>(Le(bytes, body + 14, 2));
        } else if (id == "data" && wave.bits == 16 && wave.channels > 0) {
            // Samples can be cut into frames only once the channel count and bit depth are known,
            // so a "data" chunk ahead of "fmt " is passed over.
            const std::size_t frame = 2u * static_cast<std::size_t>(wave.channels);
            for (std::size_t i = 0; i + frame <= size; i += frame)
                wave.samples.push_back(static_cast<std::int16_t>(Le(bytes, body + i, 2)) / 32768.0);
        }
        // Chunk bodies are padded to an even length: a size of 5 moves on by 6.
        at = body + size + (size & 1);
    }
    return wave;
}

double Peak(const std::vector<double>& s, std::size_t from, std::size_t to) {
    double peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::abs(s[i]));
    return peak;
}

// A rough pitch: zero crossings per second over a stretch.
double Pitch(const Wave& w, double from, double to) {
    // The stretch is given in seconds and turned into sample indexes here.
    const auto a = static_cast<std::size_t>(from * w.rate),
               b = static_cast<std::size_t>(to * w.rate);
    int crossings = 0;
    for (std::size_t i = a + 1; i < b && i < w.samples.size(); ++i)
        crossings += (w.samples[i - 1] < 0) != (w.samples[i] < 0);
    // A tone crosses zero twice per cycle: 97 crossings in 0.11 s make about 441 Hz.
    return crossings / 2.0 / (to - from);
}

TEST(Sounds, FiveShortDistinctPcmWaves) {
    const fs::path folder = fs::path(GAME_DIR) / "sounds";
    std::set<std::string> contents;
    for (const char* name : {"button.wav", "click.wav", "cross.wav", "back.wav", "right.wav"}) {
        SCOPED_TRACE(name);
        const Wave w = ReadWave(folder / name);
        EXPECT_EQ(w.format, 1) << "PCM";
        EXPECT_EQ(w.bits, 16);
        EXPECT_GE(w.channels, 1);
        EXPECT_GE(w.rate, 8000);
        // The success phrase may last up to 3 s, the other sounds half a second.
        const double limit = std::string(name) == "right.wav" ? 3.0 : 0.5;
        EXPECT_GT(w.Seconds(), 0.03);
        EXPECT_LT(w.Seconds(), limit);
        EXPECT_GT(Peak(w.samples, 0, w.samples.size()), 0.3) << "audible";
        EXPECT_LT(Peak(w.samples, 0, w.samples.size()), 0.99) << "not clipped";
        EXPECT_LT(std::abs(w.samples.back()), 0.01) << "ends without a click";
        // The set holds whole file contents, so insert reports false when two names carry
        // identical bytes.
        EXPECT_TRUE(contents.insert(testing::ReadBytes(folder / name)).second)
            << "same as another sound";
    }
}

TEST(Sounds, SuccessIsARisingPhrase) {
    const Wave w = ReadWave(fs::path(GAME_DIR) / "sounds" / "right.wav");
    // The stretches measured below reach 0.38 s, so the sound must be long enough to hold them.
    ASSERT_GT(w.Seconds(), 0.6);
    // Three stretches of 0.11 s, 0.13 s apart, with a gap of 0.02 s between neighbours.
    const double first = Pitch(w, 0.01, 0.12), second = Pitch(w, 0.14, 0.25),
                 third = Pitch(w, 0.27, 0.38);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
}

}  // namespace
}  // namespace nonogram
