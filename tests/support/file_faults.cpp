/*
 * Turns "the nth next call" into a position in the running count that fileCallState keeps for each
 * kind of call.
 */
#include "tests/support/file_faults.h"

#include <cstddef>

namespace nonogram {
namespace {

void Set(FileCall call, int nth, int error, bool lasting) {
    const auto kind = static_cast<std::size_t>(call);
    // With 4 calls counted, nth 2 stores 6; an nth below 1 counts as 1.
    fileCallState.faults[kind] = {fileCallState.counts[kind] + (nth < 1 ? 1 : nth), error, lasting};
    fileCallState.anyFault = true;
}

}  // namespace

void InjectFault(FileCall call, int nth, int error) { Set(call, nth, error, false); }

void InjectLastingFault(FileCall call, int nth, int error) { Set(call, nth, error, true); }

void ClearFaults() { fileCallState = {}; }

long CallCount(FileCall call) { return fileCallState.counts[static_cast<std::size_t>(call)]; }

}  // namespace nonogram
