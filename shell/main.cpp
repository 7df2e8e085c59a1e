// The program entry: the window toolkit, the main window, then the event loop.
#include <QApplication>

#include "shell/Unit1.h"
#include "shell/services.h"

namespace {

// Stand-ins for the platform services until the real ones are wired in.
class SilentSound : public nonogram::SoundPlayer {
public:
    void Play(const std::string&) override {}
};

class NoHelp : public nonogram::HelpViewer {
public:
    void ShowDefaultTopic(const std::string&) override {}
    void CloseAll() override {}
};

class NoDialogs : public nonogram::FileDialogs {
public:
    std::optional<std::string> Run(nonogram::DialogKind, const std::string&, const std::string&,
                                   const std::string&) override {
        return std::nullopt;
    }
};

class NoReport : public nonogram::ErrorReport {
public:
    void Show(const std::string&) override {}
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    SilentSound sound;
    NoHelp help;
    NoDialogs dialogs;
    NoReport report;
    nonogram::TFormGlav formGlav({&sound, &help, &dialogs, &report});
    formGlav.ShowMaximized();
    return application.exec();
}
