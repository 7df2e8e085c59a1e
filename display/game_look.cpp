/*
 * Builds the shared font and blackens widget backgrounds.
 */
#include "display/game_look.h"

#include <QPalette>

namespace nonogram {

QFont GameFont() { return QFont(QStringLiteral("Times New Roman")); }

void SetBlackBackground(QWidget& widget) {
    QPalette black = widget.palette();
    black.setColor(QPalette::Window, QColor(colours::kBlack));
    widget.setPalette(black);
    // Without auto-fill, a plain child widget would not paint its palette's Window colour.
    widget.setAutoFillBackground(true);
}

}  // namespace nonogram
