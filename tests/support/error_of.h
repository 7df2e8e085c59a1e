// The text of the game error an operation raises, for tests and fuzz targets that compare
// failures by their message.
#pragma once

#include <string>

#include "model/errors.h"

namespace nonogram::testing {

// Runs the operation and returns the text of the game error it raised ("" when it succeeded).
template <typename Operation>
std::string ErrorOf(Operation&& operation) {
    try {
        operation();
    } catch (const GameError& error) {
        return error.what();
    }
    return "";
}

}  // namespace nonogram::testing
