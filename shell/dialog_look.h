// The look of the toolkit's own dialogs in the game (the file dialogs and the error box): the
// game's black with the buttons' violet, aqua captions and white entries; and where they are shown:
// over the main window, centred on it.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QPoint>
#include <QRect>
#include <QSize>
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

// A black panel at `geometry` on `parent` with a raised bevel `bevel` pixels wide: light top and
// left edges, dark bottom and right ones. The small windows lie on one; a dialog drawn inside the
// main window is framed by one.
QFrame* MakeBevelPanel(QWidget* parent, const QRect& geometry, int bevel);

// The width of the bevel that frames a dialog drawn inside the main window.
inline constexpr int kDialogBevel = 5;

// Where a box of size `inner` lies centred in one of size `outer`: halves rounded down.
QPoint CentredIn(QSize outer, QSize inner);

// The window over which the dialogs are shown: the main window, once it exists; null for none.
void SetDialogHost(QWidget* host);
QWidget* DialogHost();

// Runs `dialog` modally over the dialog host and returns its result. Where windows have their own
// place (X11) it is a window of the host's, centred on it, which a window manager keeps above it.
// In a Wayland session it is drawn inside the host: centred on it, framed by a bevelled panel,
// over a veil that takes every click and key meant for the rest of the host; afterwards it is a
// hidden window again. Without a host it runs as it is.
int RunDialog(QDialog& dialog);

}  // namespace nonogram
