// The sound player on a machine that may have no audio server: playing never fails a command.
#include "shell/sound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

// A short 16-bit mono PCM wave of silence.
std::string SilentWave() {
    const auto word = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    const std::uint32_t samples = 800;
    const std::uint32_t data = samples * 2;
    return "RIFF" + word(36 + data, 4) + "WAVEfmt " + word(16, 4) + word(1, 2) + word(1, 2) +
           word(8000, 4) + word(16000, 4) + word(2, 2) + word(16, 2) + "data" + word(data, 4) +
           std::string(data, '\0');
}

TEST(SoundPlayerTest, PlaysPresentAndMissingFilesOneAfterAnotherWithoutFailing) {
    testing::ScratchDir scratch;
    std::filesystem::create_directory("sounds");
    testing::WriteBytes("sounds/button.wav", SilentWave());
    PulseSoundPlayer player;
    player.Preload({"sounds/button.wav", "sounds/absent.wav"});
    for (const char* path :
         {"sounds/button.wav", "sounds/missing.wav", "sounds/button.wav", "sounds/button.wav"}) {
        EXPECT_NO_THROW(player.Play(path)) << path;
    }
}

}  // namespace
}  // namespace nonogram
