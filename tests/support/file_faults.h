// Faults of the file code's system calls, for tests and fuzz targets: they set and read the state
// of the seam in model/file_calls.h, which the game's own calls go through.
#pragma once

#include "model/file_calls.h"

namespace nonogram {

// Makes the nth next call of that kind (1 = the very next one) fail with `error`; one fault per
// kind is pending at a time. A later call of the same kind replaces it.
void InjectFault(FileCall call, int nth, int error);
// Makes every call of that kind fail with `error` from the nth next one on, until cleared.
void InjectLastingFault(FileCall call, int nth, int error);
void ClearFaults();
// The calls of that kind made since the last ClearFaults.
long CallCount(FileCall call);

}  // namespace nonogram
