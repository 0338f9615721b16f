// Fuzz target: any byte string taken as the plain bytes of a dropped file, opened (split, load,
// refresh) and shown as `ramulet-cli show` prints it, without a save (open_check.h). It searches
// the readers at the pace of the parser; load_fuzzer runs the whole pipeline with its saves,
// reloads and changes of order.
#include <cstddef>
#include <cstdint>

#include "fuzz/open_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ramulet::fuzz::checkOpenAndShow({data, size});
    return 0;
}
