// The help viewer: the compiled help file shown in a window of its own beside the game.
#pragma once

#include <QPointer>
#include <QTextBrowser>
#include <string>
#include <vector>

#include "shell/chm_archive.h"
#include "shell/services.h"

namespace nonogram {

// A top-level browser over one help file; links inside the file are followed.
class HelpWindow : public QTextBrowser {
    Q_OBJECT

  public:
    HelpWindow(ChmArchive archive, std::string file);

    const std::string& File() const { return file_; }
    void ShowDefaultTopic();

  protected:
    bool event(QEvent* event) override;
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    ChmArchive archive_;
    std::string file_;
};

class ChmHelpViewer : public HelpViewer {
  public:
    ~ChmHelpViewer() override;

    // Shows the default topic of `helpFile` and returns at once. The window is not owned by the
    // game's window and stays open while play goes on; a second call for the same file brings the
    // open window back to its default topic. A file that cannot be read shows nothing.
    void ShowDefaultTopic(const std::string& helpFile) override;
    void CloseAll() override;

    // The help windows open now.
    std::vector<HelpWindow*> OpenWindows() const;

  private:
    std::vector<QPointer<HelpWindow>> windows_;
};

}  // namespace nonogram
