// The exit window FormExit: Yes ends the program, No goes back to the game.
#pragma once

#include <QFrame>
#include <QLabel>

#include "shell/overlay_window.h"

namespace nonogram {

inline constexpr const char* kFedUp = "Надоело что-ли???";

class TFormExit : public OverlayWindow {
    Q_OBJECT

  public:
    explicit TFormExit(const OverlayContext& context);

    // The other two small windows, closed by Yes after the main window.
    void SetSiblings(QWidget* formAvtor, QWidget* formResultat);

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    ImageButton* ImageYes = nullptr;
    ImageButton* ImageNo = nullptr;

    void ImageYesMouseDown() { ImageYes->PaintSprite(true); }
    void ImageNoMouseDown() { ImageNo->PaintSprite(true); }
    // Release of Yes: the exit sequence.
    void ImageYesMouseUp();
    // Release of No: sound, main window enabled, window hidden, normal sprite.
    void ImageNoMouseUp();

  private:
    void FormCreate();

    QWidget* formAvtor_ = nullptr;
    QWidget* formResultat_ = nullptr;
};

}  // namespace nonogram
