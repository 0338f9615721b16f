// Opening a file: the one load sequence, from a path (plain or protected) or from bytes.
#include "tree/open_project.h"

#include <gtest/gtest.h>

#include <variant>

#include "container/atomic_file.h"
#include "fixtures/fixture_builder.h"
#include "fixtures/protected_fixture.h"
#include "fixtures/sample_project.h"

namespace ramulet {
namespace {

namespace fs = std::filesystem;

class open_project_test : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ramulet-open-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file(const char* name, ByteView bytes) const {
        const fs::path path = dir_ / name;
        EXPECT_FALSE(writeFileAtomically(path, bytes));
        return path;
    }

    fs::path dir_;
};

TEST_F(open_project_test, a_file_opens_loaded_and_refreshed) {
    const Bytes sample = makeSampleProject();
    const OpenedProject opened = openProjectBytes(sample);
    ASSERT_EQ(opened.error, "");
    EXPECT_EQ(opened.container.sections.size(), 8u);
    // Refreshed: the marked assembly is set apart, and the content is what a refresh shows.
    EXPECT_EQ(opened.model.setApartProgram().assemblies.size(), 1u);
    ProjectModel again = opened.model;
    EXPECT_EQ(refreshProgramTree(again).root, opened.tree.root);
    EXPECT_EQ(opened.tree.infoText, buildProgramTree(opened.model).infoText);

    // From a path, plain or protected, it is the same project; the plain file as read is handed
    // back when asked for.
    Bytes read;
    const OpenedProject plain = openProjectFile(file("plain.e", sample), {}, read);
    EXPECT_EQ(read, sample);
    const OpenedProject locked = openProjectFile(
        file("locked.e", fixtures::protectedFile(sample, "pw")),
        [] { return std::optional<Text>("pw"); }, read);
    EXPECT_EQ(read, sample);
    for (const OpenedProject* p : {&plain, &locked}) {
        EXPECT_EQ(p->error, "");
        EXPECT_EQ(p->tree.root, opened.tree.root);
        EXPECT_EQ(p->model.workingProgram(), opened.model.workingProgram());
    }
}

// The kind of an open's failure, whichever layer it comes from.
using AnyKind = std::variant<FileReadError, ProtectedFileError, ContainerError>;

AnyKind kindOf(const OpenFailure& failure) {
    if (const auto* split = std::get_if<ContainerFailure>(&failure))
        return split->kind;
    return std::visit([](auto kind) { return AnyKind(kind); }, std::get<ReadFailure>(failure).kind);
}

// A failure says why and fills nothing else: no sections read before the fault, no model.
TEST_F(open_project_test, failures_carry_their_kind_and_text_and_nothing_else) {
    Bytes brokenSection = makeSampleProject();
    brokenSection.push_back(0x19);  // a stray byte where a section should begin
    struct Case {
        const char* what;
        fs::path path;
        AnyKind kind;
        const ProgramText& error;
    };
    const Case cases[] = {
        {"missing", dir_ / "missing.e", FileReadError::kNoSuchFile, messages::kNoSuchFile},
        {"folder", dir_, FileReadError::kNoSuchFile, messages::kNoSuchFile},
        {"wrong magic", file("magic.e", asBytes("CNWTEPRX")), FileReadError::kBadMagic,
         messages::kBadFileMagic},
        {"broken section", file("broken.e", brokenSection), ContainerError::kBadSectionMagic,
         messages::kBadSectionMagic},
        {"no password", file("locked.e", fixtures::protectedFile(makeSampleProject(), "pw")),
         ProtectedFileError::kNoPassword, messages::kNoPassword},
    };
    for (const Case& c : cases) {
        Bytes read = {1, 2, 3};
        const OpenedProject opened = openProjectFile(c.path, {}, read);
        ASSERT_TRUE(opened.failure) << c.what;
        EXPECT_EQ(kindOf(*opened.failure), c.kind) << c.what;
        EXPECT_EQ(opened.error, c.error) << c.what;
        EXPECT_TRUE(opened.container.sections.empty()) << c.what;
        EXPECT_EQ(opened.model.workingProgram(), ProjectModel::initial().workingProgram())
            << c.what;
        EXPECT_TRUE(opened.tree.root.children.empty()) << c.what;
        if (std::holds_alternative<ContainerFailure>(*opened.failure)) {
            EXPECT_EQ(read, brokenSection);  // read, but not split
            EXPECT_EQ(std::get<ContainerFailure>(*opened.failure).offset,
                      static_cast<int64_t>(brokenSection.size()) - 1);
        } else {
            EXPECT_TRUE(read.empty()) << c.what;
        }
    }
}

}  // namespace
}  // namespace ramulet
