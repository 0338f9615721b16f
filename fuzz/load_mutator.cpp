// libFuzzer's hooks for the load fuzzer: structure-aware mutation and cross-over of plain
// source files (section_mutator.h). Linked only into the libFuzzer build of the target.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/section_mutator.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

size_t store(const ramulet::Bytes& bytes, uint8_t* out, size_t maxSize) {
    const size_t n = std::min(bytes.size(), maxSize);
    std::copy_n(bytes.begin(), n, out);
    return n;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    return store(ramulet::fuzz::mutateSourceFile({data, size}, maxSize, seed, LLVMFuzzerMutate),
                 data, maxSize);
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* data1, size_t size1,
                                            const uint8_t* data2, size_t size2, uint8_t* out,
                                            size_t maxOutSize, unsigned int seed) {
    return store(
        ramulet::fuzz::crossOverSourceFiles({data1, size1}, {data2, size2}, maxOutSize, seed), out,
        maxOutSize);
}
