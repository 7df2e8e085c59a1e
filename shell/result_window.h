// The result window FormResultat: the answer of a Check, dismissed with OK.
#pragma once

#include <QFrame>
#include <QLabel>

#include "shell/overlay_window.h"

namespace nonogram {

inline constexpr const char* kCongratulation = "  Поздравляю, вы       справились!!!";
inline constexpr const char* kTryAgain = " Попробуйте ещё             разок...";

class TFormResultat : public OkWindow {
    Q_OBJECT

  public:
    explicit TFormResultat(const OverlayContext& context);

    QFrame* Panel = nullptr;
    QLabel* LabelYes = nullptr;
    QLabel* LabelNo = nullptr;

    // Release of OK: normal sprite, sound, main window enabled, window and both answers hidden.
    void ImageOKMouseUp() override;
};

}  // namespace nonogram
