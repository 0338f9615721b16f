// A project whose names an order file must tell apart, for the tests of order files.
#pragma once

#include "fixtures/gbk_text.h"
#include "fixtures/program_records.h"
#include "fixtures/sample_project.h"

namespace ramulet::orderfiletest {

// The sample with a second program item 甲 (after the sample's hidden assembly, so last of the
// shown items) with a sub of its own, a global variable without a name, and a DLL command whose
// name starts with ";".
inline ProjectModel fixtureModel() {
    ProjectModel model = sampleProjectModel();
    ProgramSection& p = model.workingProgram();
    p.assemblies.push_back(fixtureAssembly(0x09000007, gbk("甲"), {0x04000009}));
    p.subs.push_back(fixtureSub(0x04000009, 0x09000007, "go"));
    p.globals.push_back(fixtureVariable(0x05000003, 0x80000002, ""));
    DllCommandRecord odd = p.dllCommands.back();
    odd.key.id = 0x0A000003;
    odd.name = ";x";
    p.dllCommands.push_back(odd);
    return model;
}

}  // namespace ramulet::orderfiletest
