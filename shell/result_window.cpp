/*
 * Builds the window with both answers hidden at one place; the caller reveals the one that fits
 * after showing it, and OK hides both again.
 */
#include "shell/result_window.h"

namespace nonogram {
namespace {

constexpr LabelFont kAnswerFont{37, true, true, false};
constexpr QSize kAnswerSize(297, 89);

}  // namespace

TFormResultat::TFormResultat(const OverlayContext& context) : OkWindow(context, 350, 160) {
    Panel = MakeCoverPanel();
    LabelYes = MakeLabel(Panel, QString::fromUtf8(kCongratulation), {24, 8}, kAnswerFont,
                         kAnswerSize, true);
    LabelNo =
        MakeLabel(Panel, QString::fromUtf8(kTryAgain), {24, 8}, kAnswerFont, kAnswerSize, true);
    LabelYes->hide();
    LabelNo->hide();
    MakeOK(Panel, {100, 108});
    FormCreate();
}

void TFormResultat::ImageOKMouseUp() {
    ImageOK->PaintSprite(false);
    PlayButtonSound();
    EnableMainWindow();
    hide();
    // Both are cleared because the next check only shows a label, and two would overlap.
    LabelYes->hide();
    LabelNo->hide();
}

}  // namespace nonogram
