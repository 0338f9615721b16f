// Saving a project whose windows or constant-table entries stand in another order than read.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/fixture_builder.h"
#include "fixtures/resource_records.h"
#include "fixtures/sample_project.h"
#include "tree/open_project.h"

namespace ramulet {
namespace {

OpenedProject open(const Bytes& file) {
    OpenedProject opened = openProjectBytes(file);
    EXPECT_EQ(opened.error, "");
    return opened;
}

std::vector<SharedBytes> payloads(const Bytes& file) {
    std::vector<SharedBytes> out;
    for (const SectionRecord& s : splitSections(file).container.sections)
        out.push_back(s.payload);
    return out;
}

std::vector<SharedBytes> resourcePayloads(const Bytes& file) {
    std::vector<SharedBytes> out;
    for (const SectionRecord& s : splitSections(file).container.sections) {
        if (s.head.hasKey(kResourceSectionKey))
            out.push_back(s.payload);
    }
    return out;
}

std::vector<Text> names(const std::vector<WindowRecord>& windows) {
    std::vector<Text> out;
    for (const WindowRecord& w : windows)
        out.push_back(w.name);
    return out;
}

std::vector<ObjectId> ids(const std::vector<ConstantRecord>& entries) {
    std::vector<ObjectId> out;
    for (const ConstantRecord& c : entries)
        out.push_back(c.key.id);
    return out;
}

void reorder(ResourceSection& r) {
    std::rotate(r.windows.begin(), r.windows.end() - 1, r.windows.end());
    std::reverse(r.constants.begin(), r.constants.end());
}

void putBack(ResourceSection& r) {
    std::reverse(r.constants.begin(), r.constants.end());
    std::rotate(r.windows.begin(), r.windows.begin() + 1, r.windows.end());
}

// Moved windows and entries save as the fixture builder writes the same records in the same
// order: bodies as stored, offsets for the new order. Nothing else of the file changes. Put
// back, they save the payload as read; the container keeps that payload all along.
TEST(resource_save_test, moved_records_save_in_their_new_order_and_back) {
    OpenedProject opened = open(makeResourceSampleProject());
    const Bytes plain = buildSavedFile(opened.container, opened.model);
    ResourceSection& r = opened.model.workingResources();
    const SharedBytes asRead = resourcePayloads(plain).at(0);

    reorder(r);
    const Bytes moved = buildSavedFile(opened.container, opened.model);
    ASSERT_EQ(moved.size(), plain.size());
    const std::vector<SharedBytes> before = payloads(plain), after = payloads(moved);
    ASSERT_EQ(before.size(), after.size());
    const std::vector<SectionRecord>& sections = opened.container.sections;
    for (size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].head.hasKey(kResourceSectionKey)) {
            EXPECT_EQ(after[i], writeResourceSectionPayload(r)) << i;
            EXPECT_NE(after[i], before[i]) << i;
            EXPECT_EQ(sections[i].payload, asRead) << i;
        } else {
            EXPECT_EQ(after[i], before[i]) << i;
        }
    }

    // Reloaded, the lists stand in the new order and save to the same bytes.
    OpenedProject reloaded = open(moved);
    const ResourceSection& again = reloaded.model.workingResources();
    EXPECT_FALSE(again.damage);
    EXPECT_EQ(names(again.windows), names(r.windows));
    EXPECT_EQ(ids(again.constants), ids(r.constants));
    EXPECT_EQ(reloaded.tree.root, buildProgramTree(opened.model).root);
    EXPECT_EQ(buildSavedFile(reloaded.container, reloaded.model), moved);

    putBack(r);
    EXPECT_EQ(buildSavedFile(opened.container, opened.model), plain);
}

// A damaged section keeps its payload as read, whatever the order of its lists.
TEST(resource_save_test, a_damaged_section_is_saved_as_read) {
    const ResourceSection resources = resourceSampleProjectModel().workingResources();
    for (const ResourceFault fault :
         {ResourceFault::kTableLengthPastEnd, ResourceFault::kDecreasingOffsets,
          ResourceFault::kEntryPastBody, ResourceFault::kWindowPastEnd,
          ResourceFault::kCountTooLarge}) {
        const Bytes payload = writeResourceSectionPayload(resources, fault);
        OpenedProject opened =
            open(buildFixtureFile({{kResourceSectionKey, "resources", payload}}));
        ResourceSection& r = opened.model.workingResources();
        ASSERT_TRUE(r.damage) << static_cast<int>(fault);
        ASSERT_GE(r.windows.size(), 2u);  // a window cut short leaves no constant table
        reorder(r);
        EXPECT_EQ(resourcePayloads(buildSavedFile(opened.container, opened.model)),
                  (std::vector<SharedBytes>{payload}))
            << static_cast<int>(fault);
    }
}

// As every program section gets the program payload, every section keyed 19 73 00 04 gets the
// new resource payload, also one the load skipped for its empty name; moved back, each keeps
// its own.
TEST(resource_save_test, every_resource_section_gets_the_new_payload) {
    const Bytes first =
        writeResourceSectionPayload(resourceSampleProjectModel().workingResources());
    const Bytes second = writeResourceSectionPayload(sampleProjectModel().workingResources());
    OpenedProject opened = open(buildFixtureFile({
        {kResourceSectionKey, "resources", first},
        {sectionKey(0x05), "carried", Bytes{1, 2, 3}},
        {kResourceSectionKey, "more resources", second},
        {kResourceSectionKey, "", Bytes{9, 9}},
    }));
    const Bytes plain = buildSavedFile(opened.container, opened.model);
    EXPECT_EQ(resourcePayloads(plain),
              (std::vector<SharedBytes>{first, second, SharedBytes{9, 9}}));

    reorder(opened.model.workingResources());
    const SharedBytes written = writeResourceSection(opened.model.workingResources());
    EXPECT_EQ(resourcePayloads(buildSavedFile(opened.container, opened.model)),
              (std::vector<SharedBytes>{written, written, written}));

    putBack(opened.model.workingResources());
    EXPECT_EQ(buildSavedFile(opened.container, opened.model), plain);
}

// Without a resource section, or with an empty one, there is nothing to write anew.
TEST(resource_save_test, no_section_and_an_empty_one_are_kept) {
    OpenedProject none = open(buildFixtureFile({{sectionKey(0x05), "carried", Bytes{1}}}));
    EXPECT_TRUE(none.model.workingResources().windows.empty());
    EXPECT_TRUE(none.model.workingResources().constants.empty());
    EXPECT_FALSE(writesAnew(none.model.workingResources()));

    const Bytes emptyFile = buildFixtureFile({{kResourceSectionKey, "resources", {}}});
    OpenedProject empty = open(emptyFile);
    EXPECT_EQ(empty.model.workingResources(), blankResourceSection());
    EXPECT_FALSE(writesAnew(empty.model.workingResources()));
    EXPECT_EQ(buildSavedFile(empty.container, empty.model), emptyFile);
}

}  // namespace
}  // namespace ramulet
