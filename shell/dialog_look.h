// The look of the toolkit's own dialogs in the game (the file dialogs and the error box): the
// game's black with the buttons' violet, aqua captions and white entries.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace nonogram {

// The face of the game's buttons.
inline constexpr QRgb kButtonViolet = 0xFF5E48ED;
// Their dark rim: the face of a disabled control.
inline constexpr QRgb kButtonVioletDark = 0xFF241291;
// The face of a pressed button.
inline constexpr QRgb kButtonVioletLit = 0xFF8C7AF4;

// The dialog's style: black windows and fields, aqua captions, white entries, violet buttons,
// headers, selections and scroll bars; disabled texts grey.
QString GameStyleSheet();

// Gives `dialog` and everything on it the game's look.
void SetGameLook(QWidget& dialog);

}  // namespace nonogram
