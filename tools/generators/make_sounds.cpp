// Synthesises the game's five sounds and writes them as 16-bit PCM mono WAV files:
//   make_sounds OUTDIR  ->  OUTDIR/button.wav, click.wav, cross.wav, back.wav, right.wav
// Everything is additive synthesis of decaying partials plus a little shaped noise; the noise
// comes from a fixed-seed generator, so every run writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

Samples Silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * kRate), 0.0); }

// Adds a partial that glides from `from` to `to` Hz, starting at `start` seconds, with a short
// linear attack and an exponential decay of time constant `decay`.
void AddTone(Samples& out, double start, double length, double from, double to, double level,
             double decay, double attack = 0.003) {
    const std::size_t first = static_cast<std::size_t>(start * kRate);
    const std::size_t count = static_cast<std::size_t>(length * kRate);
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double frequency = from + (to - from) * (t / length);
        phase += 2 * kPi * frequency / kRate;
        const double envelope = std::min(1.0, t / attack) * std::exp(-t / decay);
        out[first + i] += level * envelope * std::sin(phase);
    }
}

// Adds a burst of low-passed noise (a one-pole filter with coefficient `smooth`).
void AddNoise(Samples& out, double start, double length, double level, double decay,
              double smooth) {
    std::uint32_t state = 0x2545F491u;
    const std::size_t first = static_cast<std::size_t>(start * kRate);
    const std::size_t count = static_cast<std::size_t>(length * kRate);
    double filtered = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
        filtered += (white - filtered) * smooth;
        const double t = static_cast<double>(i) / kRate;
        out[first + i] += level * std::exp(-t / decay) * filtered;
    }
}

// A bell-like note: fundamental and two soft overtones.
void AddBell(Samples& out, double start, double length, double frequency, double level,
             double decay) {
    AddTone(out, start, length, frequency, frequency, level, decay, 0.004);
    AddTone(out, start, length, 2 * frequency, 2 * frequency, level * 0.30, decay * 0.5, 0.004);
    AddTone(out, start, length, 3 * frequency, 3 * frequency, level * 0.12, decay * 0.3, 0.004);
}

// Fades the last few milliseconds to zero, so no sound ends on a click.
void FadeOut(Samples& out, double seconds = 0.012) {
    const std::size_t n = std::min(out.size(), static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i) out[out.size() - 1 - i] *= static_cast<double>(i) / n;
}

Samples Button() {  // a soft round "tock"
    Samples s = Silence(0.14);
    AddTone(s, 0, 0.14, 660, 520, 0.55, 0.035);
    AddTone(s, 0, 0.14, 1320, 1040, 0.15, 0.015);
    AddNoise(s, 0, 0.01, 0.10, 0.003, 0.5);
    FadeOut(s);
    return s;
}

Samples Click() {  // filling a cell: a bright short tap, rising slightly
    Samples s = Silence(0.09);
    AddTone(s, 0, 0.09, 1180, 1320, 0.45, 0.022);
    AddTone(s, 0, 0.09, 2360, 2640, 0.12, 0.010);
    AddNoise(s, 0, 0.008, 0.12, 0.002, 0.7);
    FadeOut(s);
    return s;
}

Samples Cross() {  // emptying a filled cell: a low falling "tuck"
    Samples s = Silence(0.12);
    AddTone(s, 0, 0.12, 520, 330, 0.55, 0.030);
    AddTone(s, 0, 0.12, 1040, 660, 0.10, 0.012);
    FadeOut(s);
    return s;
}

Samples Back() {  // crossing cells: a dry double scratch
    Samples s = Silence(0.16);
    AddNoise(s, 0, 0.05, 0.55, 0.012, 0.35);
    AddTone(s, 0, 0.05, 900, 700, 0.18, 0.012);
    AddNoise(s, 0.065, 0.06, 0.45, 0.014, 0.30);
    AddTone(s, 0.065, 0.06, 820, 620, 0.15, 0.014);
    FadeOut(s);
    return s;
}

Samples Right() {  // solved: a rising phrase ending on a held chord
    Samples s = Silence(1.6);
    const double notes[] = {523.25, 659.25, 783.99};  // C5 E5 G5
    for (int i = 0; i < 3; ++i) AddBell(s, 0.13 * i, 0.6, notes[i], 0.32, 0.16);
    const double start = 0.39;
    for (double f : {1046.50, 783.99, 659.25})
        AddBell(s, start, 1.2, f, f > 1000 ? 0.30 : 0.14, 0.38);
    FadeOut(s, 0.05);
    return s;
}

void PutLE(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::string& path, const Samples& samples) {
    double peak = 0;
    for (double v : samples) peak = std::max(peak, std::abs(v));
    const double gain = peak > 0 ? 0.7 / peak : 0.0;  // normalise to about -3 dB
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    PutLE(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLE(out, 16, 4);         // format chunk size
    PutLE(out, 1, 2);          // PCM
    PutLE(out, 1, 2);          // mono
    PutLE(out, kRate, 4);      // sample rate
    PutLE(out, kRate * 2, 4);  // byte rate
    PutLE(out, 2, 2);          // block align
    PutLE(out, 16, 2);         // bits per sample
    out.write("data", 4);
    PutLE(out, dataBytes, 4);
    for (double v : samples) {
        const long q = std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767.0);
        PutLE(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(q)) & 0xFFFF, 2);
    }
    out.close();
    if (out) return true;
    std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds OUTDIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const bool ok = WriteWav(dir + "button.wav", Button()) &&
                    WriteWav(dir + "click.wav", Click()) && WriteWav(dir + "cross.wav", Cross()) &&
                    WriteWav(dir + "back.wav", Back()) && WriteWav(dir + "right.wav", Right());
    return ok ? 0 : 1;
}
