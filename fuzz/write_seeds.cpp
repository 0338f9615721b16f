// Writes the starting inputs of both fuzzers: the fixture seeds, and cut-down copies of the real
// project files in CORPUS_DIR when that folder exists (a few of them also protected).
//
// usage: ramulet-fuzz-seeds LOAD_DIR PROTECTED_DIR [CORPUS_DIR [MAX_LEN]]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/protected_fixture.h"
#include "fuzz/protected_input.h"
#include "fuzz/seeds.h"

namespace {

namespace fs = std::filesystem;
using ramulet::Bytes;

// Files are named by their content, so that writing the seeds again adds no copies.
std::string contentName(const Bytes& bytes) {
    uint64_t h = 14695981039346656037u;
    for (const uint8_t b : bytes)
        h = (h ^ b) * 1099511628211u;
    char name[32];
    std::snprintf(name, sizeof name, "seed-%016llx", static_cast<unsigned long long>(h));
    return name;
}

bool write(const fs::path& dir, const Bytes& bytes) {
    std::ofstream out(dir / contentName(bytes), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<fs::path> realFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".e" || ext == ".ec"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

Bytes readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr,
                     "usage: ramulet-fuzz-seeds LOAD_DIR PROTECTED_DIR [CORPUS_DIR [MAX_LEN]]\n");
        return 2;
    }
    const fs::path loadDir = argv[1];
    const fs::path protectedDir = argv[2];
    const size_t maxLen = argc == 5 ? std::stoul(argv[4]) : 65536;
    fs::create_directories(loadDir);
    fs::create_directories(protectedDir);

    int plain = 0;
    int protectedCount = 0;
    bool ok = true;
    const auto add = [&](const fs::path& dir, const Bytes& bytes, int& count) {
        ok = write(dir, bytes) && ok;
        ++count;
    };
    for (const Bytes& seed : ramulet::fuzz::fixtureSeeds())
        add(loadDir, seed, plain);
    for (const Bytes& seed : ramulet::fuzz::protectedFixtureSeeds())
        add(protectedDir, seed, protectedCount);

    // Every real file cut down, and the small ones also as they are; every tenth also protected.
    int real = 0;
    if (argc >= 4) {
        for (const fs::path& file : realFiles(argv[3])) {
            const Bytes bytes = readAll(file);
            const Bytes reduced = ramulet::fuzz::reducedCopy(bytes, maxLen);
            if (!reduced.empty()) {
                add(loadDir, reduced, plain);
                if (real % 10 == 0) {
                    add(protectedDir,
                        ramulet::fixtures::protectedFile(reduced, ramulet::fuzz::kFuzzPassword),
                        protectedCount);
                }
            }
            if (bytes.size() <= maxLen)
                add(loadDir, bytes, plain);
            ++real;
        }
    }
    std::printf("wrote %d plain and %d protected seeds (%d real files read)\n", plain,
                protectedCount, real);
    return ok ? 0 : 1;
}
