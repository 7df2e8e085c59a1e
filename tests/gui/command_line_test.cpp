// The program's options: --version and --help answer with one line before any window opens;
// everything else is left to the game, which ignores it.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "shell/game_icon.h"

namespace nonogram {
namespace {

std::optional<std::string> Answer(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "nonogram");
    return CommandLineAnswer(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLine, VersionAndHelpAnswerOtherArgumentsDoNot) {
    EXPECT_EQ(Answer({"--version"}), std::string("nonogram ") + NONOGRAM_VERSION);
    ASSERT_TRUE(Answer({"--help"}).has_value());
    EXPECT_TRUE(Answer({"--help"})->starts_with("Usage: nonogram"));
    EXPECT_EQ(Answer({"--help"})->find('\n'), std::string::npos);  // one line
    EXPECT_EQ(Answer({"-platform", "xcb", "--version"}), Answer({"--version"}));
    EXPECT_EQ(Answer({"--version", "--help"}), Answer({"--version"}));  // the first one counts
    for (const char* other : {"", "-v", "--versions", "help", "maps/x.jkr", "-h"})
        EXPECT_FALSE(Answer({other}).has_value()) << other;
    EXPECT_FALSE(Answer({}).has_value());
}

TEST(GameIcon, HoldsEveryDrawnSizeAsCommitted) {
    const QIcon icon = GameIcon();
    for (int size : {16, 22, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage drawn =
            icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage committed =
            QImage(QStringLiteral(SOURCE_DIR "/assets/icons/icon-%1.png").arg(size))
                .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(drawn.size(), QSize(size, size));
        EXPECT_EQ(drawn, committed);
    }
}

}  // namespace
}  // namespace nonogram
