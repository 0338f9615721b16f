// Starting inputs of the fuzzers, made at run time: files composed by the fixture builder, and
// cut-down copies of real project files, which keep their real structure at a size the fuzzer
// mutates quickly.
#pragma once

#include <cstddef>
#include <vector>

#include "container/bytes.h"

namespace ramulet::fuzz {

// Plain source files from the fixture builder: the sample project, each of its sections alone,
// a file without sections, variable records whose stored length counts itself.
std::vector<Bytes> fixtureSeeds();

// Protected files of the fuzz password: the sample project, a wrong check text, a module file.
std::vector<Bytes> protectedFixtureSeeds();

// A real file cut down: a few records of each table of the program and resource sections, raw
// runs shortened, written again by the project's writers. Empty when the file does not split or
// the copy would be longer than maxSize.
Bytes reducedCopy(ByteView realFile, size_t maxSize);

}  // namespace ramulet::fuzz
