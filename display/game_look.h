// The game's colours by name and its one font, for the board display and the windows alike.
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace nonogram {

namespace colours {
inline constexpr QRgb kTeal = 0xFF008080;
inline constexpr QRgb kNavy = 0xFF000080;
inline constexpr QRgb kRed = 0xFFFF0000;
inline constexpr QRgb kAqua = 0xFF00FFFF;
inline constexpr QRgb kBlack = 0xFF000000;
inline constexpr QRgb kWhite = 0xFFFFFFFF;
}  // namespace colours

// "Times New Roman" at the toolkit's default size and style: the face of every text the game
// shows, the selection-size indicator and the labels of the small windows.
QFont GameFont();

// Gives `widget` a black background of its own, filled behind its children.
void SetBlackBackground(QWidget& widget);

}  // namespace nonogram
