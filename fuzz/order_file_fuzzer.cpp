// Fuzz target: any byte string taken as an order file, read and put against a project
// (order_file_check.h). Cheap per input, so it searches the reader's lines and the matching of
// names at a pace of its own.
#include <cstddef>
#include <cstdint>

#include "fuzz/order_file_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ramulet::fuzz::checkOrderFileReader({data, size});
    return 0;
}
