// The game's sounds played through a real sound server: a private PulseAudio daemon with a null
// sink, its monitor recorded while the player is asked for sounds. Every sound asked for shows up
// in the recording as one onset of that sound, from its first sample, soon after it was asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/sound.h"
#include "tests/sound/pulse_server.h"
#include "tests/support/files.h"

namespace nonogram {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kRate = SoundMixer::kRate;
// The first 6 ms of a sound identify it: every sound begins with an attack of its own. A sound
// replaced at once still sounds 8 ms, so its head is heard whole.
constexpr std::size_t kHead = kRate * 6 / 1000;
constexpr double kMatch = 0.9;
constexpr double kOnsetMatch = 0.8;
constexpr double kMostDelayMs = 20;

PcmSamples GameSound(const std::string& name) {
    const std::string bytes = testing::ReadBytes(std::filesystem::path(GAME_DIR) / name);
    std::optional<PcmSamples> samples = DecodeWave(bytes, kRate);
    return samples ? *samples : PcmSamples{};
}

// The normalised correlation of the recording at `at` with `pattern` from `from` on, over
// `length` samples; 0 where the recording is all but silent.
double Similarity(const std::vector<std::int16_t>& recording, std::size_t at,
                  const PcmSamples& pattern, std::size_t from, std::size_t length) {
    double dot = 0, a = 0, b = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double x = recording[at + i], y = pattern[from + i];
        dot += x * y;
        a += x * x;
        b += y * y;
    }
    const bool audible = a > 100.0 * static_cast<double>(length);  // above 10 of 32767 (RMS)
    return audible && b > 0 ? dot / std::sqrt(a * b) : 0;
}

// Where the recording matches the start of `pattern`: the best-matching position of every
// stretch that matches, at least 20 ms from a better one.
std::vector<std::size_t> Matches(const std::vector<std::int16_t>& recording,
                                 const PcmSamples& pattern) {
    std::vector<std::size_t> found;
    if (pattern.size() < kHead || recording.size() < kHead) return found;
    std::vector<double> score(recording.size() - kHead + 1);
    for (std::size_t at = 0; at < score.size(); ++at) {
        score[at] = Similarity(recording, at, pattern, 0, kHead);
    }
    const std::size_t apart = kRate / 50;
    for (std::size_t at = 0; at < score.size(); ++at) {
        if (score[at] < kOnsetMatch) continue;
        const std::size_t from = at > apart ? at - apart : 0;
        const std::size_t to = std::min(score.size(), at + apart + 1);
        if (*std::max_element(score.begin() + static_cast<long>(from),
                              score.begin() + static_cast<long>(to)) == score[at]) {
            found.push_back(at);
        }
    }
    return found;
}

// The onsets heard, in order: where a sound's start matches and the sound heard before does not
// simply go on (a bell's later note may sound like another sound's start).
std::vector<std::pair<std::size_t, std::string>> Onsets(
    const std::vector<std::int16_t>& recording, const std::map<std::string, PcmSamples>& sounds) {
    std::vector<std::pair<std::size_t, std::string>> candidates, heard;
    for (const auto& [name, samples] : sounds) {
        for (std::size_t at : Matches(recording, samples)) candidates.emplace_back(at, name);
    }
    std::sort(candidates.begin(), candidates.end());
    for (const auto& [at, name] : candidates) {
        if (!heard.empty()) {
            const auto& [before, playing] = heard.back();
            const PcmSamples& sound = sounds.at(playing);
            const std::size_t offset = at - before;
            if (offset + kHead <= sound.size() &&
                Similarity(recording, at, sound, offset, kHead) > kMatch) {
                continue;
            }
        }
        heard.emplace_back(at, name);
    }
    return heard;
}

struct Request {
    std::string sound;
    int atMs;
};

struct Case {
    std::string name;
    std::vector<Request> requests;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::vector<Request> Clicks(int count, int apartMs) {
    std::vector<Request> out;
    for (int i = 0; i < count; ++i) out.push_back({"sounds/click.wav", i * apartMs});
    return out;
}

// The sounds of `requests`, decoded as the player decodes them.
std::map<std::string, PcmSamples> SoundsOf(const std::vector<Request>& requests) {
    std::map<std::string, PcmSamples> sounds;
    for (const Request& r : requests) sounds.emplace(r.sound, GameSound(r.sound));
    return sounds;
}

bool WaitFor(const std::function<bool()>& done, int seconds = 5) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    while (!done() && Clock::now() < deadline) std::this_thread::sleep_for(milliseconds(10));
    return done();
}

struct Listening {
    std::vector<std::pair<std::size_t, std::string>> heard;  // onsets in the recording
    std::vector<Clock::time_point> asked;
    std::unique_ptr<testing::MonitorRecording> recording;
};

// Records the server's sink while `player` is asked for `requests` at their times, until every
// sound has had time to end.
Listening Listen(const testing::PulseServer& server, PulseSoundPlayer& player,
                 const std::vector<Request>& requests,
                 const std::map<std::string, PcmSamples>& sounds) {
    Listening out;
    out.recording = std::make_unique<testing::MonitorRecording>(server, kRate);
    testing::MonitorRecording& recording = *out.recording;
    EXPECT_TRUE(WaitFor([&] { return recording.Count() >= kRate / 5; })) << "the recorder records";
    const Clock::time_point start = Clock::now();
    for (const Request& r : requests) {
        std::this_thread::sleep_until(start + milliseconds(r.atMs));
        out.asked.push_back(Clock::now());
        player.Play(r.sound);
    }
    std::size_t longest = 0;
    for (const auto& entry : sounds) longest = std::max(longest, entry.second.size());
    std::this_thread::sleep_for(milliseconds(300 + 1000 * static_cast<int>(longest) / kRate));
    recording.Finish();
    out.heard = Onsets(recording.Samples(), sounds);
    return out;
}

std::string Report(const Listening& listening) {
    std::ostringstream out;
    for (const auto& [at, name] : listening.heard) {
        out << name << " at " << at * 1000.0 / kRate << " ms\n";
    }
    return out.str();
}

// The game plays its sounds from the program folder, where they lie under "sounds/".
class InGameFolder {
  public:
    InGameFolder() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(GAME_DIR);
    }
    ~InGameFolder() { std::filesystem::current_path(previous_); }

  private:
    std::filesystem::path previous_;
};

class SoundServerTest : public ::testing::TestWithParam<Case> {
  protected:
    static void SetUpTestSuite() {
        if (!testing::OnPath("pulseaudio") || !testing::OnPath("parec")) return;
        server_ = new testing::PulseServer();
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        if (server_ == nullptr) GTEST_SKIP() << "pulseaudio and parec are not installed";
        ASSERT_TRUE(server_->Ready()) << server_->Log();
        ::setenv("PULSE_SERVER", server_->Address().c_str(), 1);
    }

    static testing::PulseServer* server_;
};

testing::PulseServer* SoundServerTest::server_ = nullptr;

TEST_P(SoundServerTest, EverySoundAskedForIsHeardFromItsStartWithin20Ms) {
    const Case& c = GetParam();
    InGameFolder folder;
    const std::map<std::string, PcmSamples> sounds = SoundsOf(c.requests);
    for (const auto& [name, samples] : sounds) ASSERT_GE(samples.size(), kHead) << name;

    PulseSoundPlayer player;
    std::vector<std::string> names;
    for (const auto& entry : sounds) names.push_back(entry.first);
    player.Preload(names);
    ASSERT_TRUE(WaitFor([&] { return player.Connected(); })) << server_->Log();

    const Listening listening = Listen(*server_, player, c.requests, sounds);
    const auto& heard = listening.heard;
    const std::vector<std::int16_t>& recorded = listening.recording->Samples();
    ASSERT_EQ(heard.size(), c.requests.size()) << Report(listening);

    double worst = 0;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE("sound " + std::to_string(i + 1) + " of " + std::to_string(heard.size()));
        EXPECT_EQ(heard[i].second, c.requests[i].sound) << Report(listening);
        // The piece of the recording that holds the onset came at most this long after the ask.
        const double delayMs =
            std::chrono::duration<double, std::milli>(listening.recording->Arrival(heard[i].first) -
                                                      listening.asked[i])
                .count();
        worst = std::max(worst, delayMs);
        EXPECT_LE(delayMs, kMostDelayMs) << Report(listening);
        // Heard as the sound itself up to the next one (or to its end).
        const PcmSamples& sound = sounds.at(heard[i].second);
        const std::size_t next = i + 1 < heard.size() ? heard[i + 1].first : recorded.size();
        const std::size_t length =
            std::min({sound.size(), next - heard[i].first, recorded.size() - heard[i].first});
        EXPECT_GT(Similarity(recorded, heard[i].first, sound, 0, length), kMatch)
            << length << " samples from the onset";
    }
    // Nothing after the last sound: a sound cut off does not go on behind the one that follows.
    const std::size_t end =
        heard.back().first + sounds.at(heard.back().second).size() + kRate / 200;
    int loudest = 0;
    for (std::size_t i = end; i < recorded.size(); ++i) {
        loudest = std::max(loudest, std::abs(static_cast<int>(recorded[i])));
    }
    EXPECT_LE(loudest, 16) << "after the last sound";
    RecordProperty("worst_delay_ms", std::to_string(worst));
    std::printf("%s: %zu sounds heard, worst delay %.1f ms\n", c.name.c_str(), heard.size(), worst);
}

TEST(SoundServerGoneTest, PlayingGoesOnWithoutTheServerAndIsHeardAgainWhenItIsBack) {
    if (!testing::OnPath("pulseaudio") || !testing::OnPath("parec")) {
        GTEST_SKIP() << "pulseaudio and parec are not installed";
    }
    testing::PulseServer server;
    ASSERT_TRUE(server.Ready()) << server.Log();
    ::setenv("PULSE_SERVER", server.Address().c_str(), 1);
    InGameFolder folder;
    const std::vector<Request> click = {{"sounds/click.wav", 0}};
    const std::map<std::string, PcmSamples> sounds = SoundsOf(click);

    PulseSoundPlayer player;
    ASSERT_TRUE(WaitFor([&] { return player.Connected(); })) << server.Log();
    player.Play("sounds/right.wav");
    std::this_thread::sleep_for(milliseconds(50));
    server.Kill();  // while the success sound plays
    EXPECT_TRUE(WaitFor([&] { return !player.Connected(); }));
    for (int i = 0; i < 20; ++i) player.Play("sounds/click.wav");

    ASSERT_TRUE(server.Start()) << server.Log();
    // The player tries again on a sound asked for, at most once a second.
    EXPECT_TRUE(WaitFor([&] {
        if (player.Connected()) return true;
        player.Play("sounds/click.wav");
        return false;
    }));
    const Listening listening = Listen(server, player, click, sounds);
    ASSERT_EQ(listening.heard.size(), 1u) << Report(listening);
    EXPECT_EQ(listening.heard[0].second, "sounds/click.wav");
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, SoundServerTest,
    ::testing::Values(
        Case{"FifteenClicks100MsApart", Clicks(15, 100)},
        Case{"SuccessRightAfterButton", {{"sounds/button.wav", 0}, {"sounds/right.wav", 0}}},
        Case{"SuccessWhileButtonPlays", {{"sounds/button.wav", 0}, {"sounds/right.wav", 40}}},
        Case{"ButtonAgainWhileItPlays",
             {{"sounds/button.wav", 0}, {"sounds/button.wav", 60}, {"sounds/button.wav", 120}}},
        Case{"ButtonCutsTheSuccessSound", {{"sounds/right.wav", 0}, {"sounds/button.wav", 300}}},
        Case{"ClickAgainAfter30Ms", Clicks(6, 30)}, Case{"ClicksASecondApart", Clicks(3, 1000)},
        Case{"EveryGridSound",
             {{"sounds/click.wav", 0},
              {"sounds/cross.wav", 100},
              {"sounds/back.wav", 230},
              {"sounds/click.wav", 400}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace nonogram
