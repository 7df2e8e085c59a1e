// The game's icon for its windows: the drawn sizes of the installed icon, compiled in.
#pragma once

#include <QIcon>

namespace nonogram {

QIcon GameIcon();

}  // namespace nonogram
