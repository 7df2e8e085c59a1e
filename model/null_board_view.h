// A board view that draws nothing: enough for the loaders to fill the Board.
#pragma once

#include "model/board_view.h"

namespace nonogram {

class NullBoardView final : public BoardView {};

}  // namespace nonogram
