/*
 * Loads the compiled-in icon PNGs, 16 to 256 pixels, into one QIcon.
 */
#include "shell/game_icon.h"

#include <QString>

// Q_INIT_RESOURCE doesn't work inside a namespace, so it has this wrapper outside.
static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace nonogram {

QIcon GameIcon() {
    InitIconResources();
    QIcon icon;
    for (int size : {16, 22, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icon/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace nonogram
