// The about window FormAvtor: who made the game and how to reach them, dismissed with OK.
#pragma once

#include <QFrame>
#include <QLabel>

#include "shell/overlay_window.h"

namespace nonogram {

inline constexpr const char* kAboutParagraph =
    "   Эту игру написал Тимофей Клеткин. Вся логика игры - его собственная разработка. "
    "Скоро в игре будет более 100 японских кроссвордов!";
inline constexpr const char* kContactInvitation =
    "По вопросам и предложениям обращайтесь ко мне...";
inline constexpr const char* kContactAddress = "tk@jkr.example";

class TFormAvtor : public OkWindow {
    Q_OBJECT

  public:
    explicit TFormAvtor(const OverlayContext& context);

    QFrame* Panel1 = nullptr;
    ImageControl* Image1 = nullptr;  // the decorative picture, unscaled at the top left
    QFrame* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;

    // Release of OK: sound, window hidden, main window enabled, normal sprite.
    void ImageOKMouseUp() override;
};

}  // namespace nonogram
