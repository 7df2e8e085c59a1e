// The window tests' main: Qt's offscreen platform with one 1024 x 768 screen unless a platform is
// chosen, and one application object for all tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <string>

#include "shell/error_report.h"

namespace {

QString configPath;

// Writes the offscreen platform's screen description and returns the platform option naming it.
std::string OffscreenPlatform() {
    const QString& path = configPath =
        QDir::temp().filePath(QStringLiteral("nonogram-offscreen-%1.json").arg(getpid()));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(R"({"windowFrameMargins": false, "screens": [{"name": "screen", "x": 0, "y": 0,
                       "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    return "offscreen:configfile=" + path.toStdString();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", OffscreenPlatform().c_str(), 1);
    // The game's application object, so that errors escaping event handlers reach the report.
    nonogram::GameApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (!configPath.isEmpty()) QFile::remove(configPath);
    return result;
}
