/*
 * Lays out the about window at fixed pixel positions on one cover panel and takes it down again
 * when OK is released.
 */
#include "shell/about_window.h"

#include "display/sprites.h"

namespace nonogram {
namespace {

constexpr LabelFont kRegular{13, false, false, false};
constexpr LabelFont kAddress{13, false, true, true};

}  // namespace

TFormAvtor::TFormAvtor(const OverlayContext& context) : OkWindow(context, 400, 300) {
    Panel1 = MakeCoverPanel();
    Image1 = new ImageControl(Panel1, 161, 161);
    Image1->move(8, 8);
    Image1->SetPicture(AboutPicture());
    // A panel one pixel high serves as a rule. This one at y 24 and Panel3 at y 152 enclose the
    // paragraph, which spans y 32 to 137 (32 + 105).
    Panel2 = MakePanel(Panel1, QRect(192, 24, 185, 1), 1);
    Label1 = MakeLabel(Panel1, QString::fromUtf8(kAboutParagraph), {200, 32}, kRegular,
                       QSize(169, 105), true);
    Panel3 = MakePanel(Panel1, QRect(192, 152, 185, 1), 1);
    Label2 = MakeLabel(Panel1, QString::fromUtf8(kContactInvitation), {16, 176}, kRegular,
                       QSize(353, 17), false);
    Label3 = MakeLabel(Panel1, QString::fromUtf8(kContactAddress), {296, 200}, kAddress,
                       QSize(81, 17), false);
    MakeOK(Panel1, {125, 240});
    FormCreate();
}

void TFormAvtor::ImageOKMouseUp() {
    PlayButtonSound();
    hide();
    // Undoes the disabling done by ShowOverlay when the window was opened.
    EnableMainWindow();
    ImageOK->PaintSprite(false);
}

}  // namespace nonogram
