/*
 * Shows compiled help files in browser windows that fetch their pages from the archive. The viewer
 * looks for an open window on the requested file and otherwise opens the archive and creates one;
 * both paths end in Present. The browser then asks loadResource for each page and image it needs.
 * Windows delete themselves on closing, so the viewer tracks them through QPointer.
 */
#include "shell/help_viewer.h"

#include <QByteArray>
#include <QTextDocument>

#include "shell/game_title.h"
#include "shell/overlay_window.h"

namespace nonogram {
namespace {

constexpr const char* kHelpTitleEnd = " - справка";

// Shows the window's default topic in front of the others.
void Present(HelpWindow& window) {
    window.ShowDefaultTopic();
    window.show();
    window.raise();
    window.activateWindow();
    RaiseShownOverlays();
}

}  // namespace

HelpWindow::HelpWindow(ChmArchive archive, std::string file)
    : QTextBrowser(nullptr), archive_(std::move(archive)), file_(std::move(file)) {
    setWindowFlags(Qt::Window);
    // The help window doesn't keep the application running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(kGameTitle) + QString::fromUtf8(kHelpTitleEnd));
    setOpenLinks(true);
    setOpenExternalLinks(false);
    resize(640, 520);
}

bool HelpWindow::event(QEvent* event) {
    const bool handled = QTextBrowser::event(event);
    // Brought forward by a click, the help still leaves a shown small window on top: the player
    // must always reach its buttons.
    if (event->type() == QEvent::WindowActivate) RaiseShownOverlays();
    return handled;
}

void HelpWindow::ShowDefaultTopic() {
    const std::string topic = archive_.DefaultTopic();
    setSource(QUrl(QString::fromStdString(topic.empty() ? "/index.html" : topic)));
}

// Only the URL's path is looked up, so a link's #fragment plays no part. What the archive lacks
// goes to the base class.
QVariant HelpWindow::loadResource(int type, const QUrl& name) {
    const std::optional<std::string> bytes = archive_.Read(name.path().toStdString());
    if (!bytes) return QTextBrowser::loadResource(type, name);
    // This constructor copies the bytes, which the local string takes with it on return.
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

ChmHelpViewer::~ChmHelpViewer() { CloseAll(); }

void ChmHelpViewer::ShowDefaultTopic(const std::string& helpFile) {
    for (HelpWindow* window : OpenWindows()) {
        if (window->File() == helpFile) {
            Present(*window);
            return;
        }
    }
    std::optional<ChmArchive> archive = ChmArchive::Open(helpFile);
    if (!archive) return;
    auto* window = new HelpWindow(std::move(*archive), helpFile);
    windows_.emplace_back(window);
    Present(*window);
}

void ChmHelpViewer::CloseAll() {
    for (HelpWindow* window : OpenWindows()) window->close();
    windows_.clear();
}

std::vector<HelpWindow*> ChmHelpViewer::OpenWindows() const {
    std::vector<HelpWindow*> open;
    for (const QPointer<HelpWindow>& window : windows_) {
        // A closed window is hidden at once but deleted later by the event loop, so a non-null
        // pointer alone doesn't mean open.
        if (!window.isNull() && window->isVisible()) open.push_back(window.data());
    }
    return open;
}

}  // namespace nonogram
