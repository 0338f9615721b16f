// Writes the sample project that the demo opens, or with --large the project of a real size
// that the screenshot shows.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "container/atomic_file.h"
#include "fixtures/sample_project.h"

int main(int argc, char** argv) {
    const bool large = argc == 3 && std::strcmp(argv[1], "--large") == 0;
    if (argc != 2 && !large) {
        std::fprintf(stderr, "usage: ramulet-make-sample [--large] OUT.e\n");
        return 2;
    }
    const char* out = argv[argc - 1];
    const ramulet::Bytes bytes =
        large ? ramulet::makeLargeSampleProject() : ramulet::makeSampleProject();
    const ramulet::WriteFailure failure = ramulet::writeFileAtomically(out, bytes);
    if (failure) {
        std::fprintf(stderr, "ramulet-make-sample: %s: %s\n", out, failure.reason.c_str());
        return 1;
    }
    std::printf("wrote %s (%zu bytes)\n", out, bytes.size());
    return 0;
}
