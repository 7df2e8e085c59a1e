/*
 * Puts a question with two sprite buttons on a small window; pressing a button only changes its
 * sprite, and releasing it either closes the game's windows or returns to the main one.
 */
#include "shell/exit_window.h"

namespace nonogram {
namespace {

constexpr LabelFont kQuestionFont{37, true, true, false};

}  // namespace

TFormExit::TFormExit(const OverlayContext& context) : OverlayWindow(context, 420, 160) {
    Panel1 = MakeCoverPanel();
    Label1 =
        MakeLabel(Panel1, QString::fromUtf8(kFedUp), {50, 24}, kQuestionFont, std::nullopt, false);
    ImageYes = MakeButton(
        Panel1, 8, {40, 92}, [this] { ImageYesMouseDown(); }, [this] { ImageYesMouseUp(); });
    ImageNo = MakeButton(
        Panel1, 9, {230, 92}, [this] { ImageNoMouseDown(); }, [this] { ImageNoMouseUp(); });
    FormCreate();
}

void TFormExit::SetSiblings(QWidget* formAvtor, QWidget* formResultat) {
    formAvtor_ = formAvtor;
    formResultat_ = formResultat;
}

void TFormExit::FormCreate() {
    ImageYes->PaintSprite(false);
    ImageNo->PaintSprite(false);
}

void TFormExit::ImageYesMouseUp() {
    Context().Help->CloseAll();
    ImageYes->PaintSprite(false);
    PlayButtonSound();
    QWidget* main = Context().MainWindow;
    // The main window drops any minimized, maximized or full-screen state before it is closed.
    main->setWindowState(Qt::WindowNoState);
    main->close();
    close();
    for (QWidget* sibling : {formAvtor_, formResultat_}) {
        if (sibling != nullptr) sibling->close();
    }
}

void TFormExit::ImageNoMouseUp() {
    PlayButtonSound();
    EnableMainWindow();
    hide();
    // The window is hidden rather than destroyed, so without this the button would still look
    // pressed at the next showing.
    ImageNo->PaintSprite(false);
}

}  // namespace nonogram
