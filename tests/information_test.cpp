/*
 * Tests the reading, writing and rendering of user information and system information records.
 * Sample records go through the payload writers and back through the readers. Hand-built payloads
 * change one stored field to check how the reader takes it. The render tests compare whole GBK
 * text blocks, one label and value per line, each line ended by "\r\n". The remark is split off
 * the description at a marker, and the write-version flag is stored negated.
 */
#include <gtest/gtest.h>

#include "container/byte_writer.h"
#include "fixtures/fixture_builder.h"
#include "fixtures/gbk_text.h"
#include "model/sections.h"

namespace ramulet {
namespace {

// The marker carries a line break on each side; the same words without them split nothing, as the
// last split case shows.
const Text kMarker = gbk("\r\n@备注:\r\n");
const Text kUnknown = gbk("未知");
const Text kTrue = gbk("真");
const Text kFalse = gbk("假");

UserInfo sampleUser() {
    UserInfo u;
    u.programName = gbk("测试程序");
    u.description = "line one\r\nline two";
    u.remark = "remark";
    u.author = gbk("张三");
    u.postalCode = "100000";
    u.address = "addr";
    u.phone = "010-1234";
    u.fax = "fax";
    u.email = "a@b.c";
    u.homepage = "http://x";
    u.legalNotice = "(c)";
    u.versionHigh = {1, 2};
    u.versionLow = {3, 4};
    u.writeVersionInfo = true;
    u.compilePluginName = "plugin";
    u.allowPublicClassMethods = true;
    u.reserved = {1, 2, 3, 4};
    return u;
}

SystemInfo sampleSystem() {
    SystemInfo s;
    s.formatVersion = {1, 7};
    s.extraNumber1 = -1;
    s.language = 1;
    s.projectVersion = {3, 6};
    s.fileType = 2;
    s.extraNumber2 = 12345;
    s.programType = 1000;
    // These 32 reserved bytes make up more than half of the 60-byte payload checked below, leaving
    // 28 bytes for the other seven fields.
    s.reserved.assign(32, 0x5A);
    return s;
}

// A user information payload that holds only a name and the stored description text; the
// reader takes the missing fields as zero and empty.
Bytes userPayloadWithDescription(const Text& stored) {
    ByteWriter w;
    // The first text is the program name, left empty so that only the stored description differs
    // between cases.
    w.lenText("");
    w.lenText(stored);
    return w.take();
}

TEST(information_test, empty_payloads_read_as_initial_records) {
    // An empty payload must give exactly the default-constructed record, not a read failure.
    EXPECT_EQ(readUserInfo({}), UserInfo{});
    EXPECT_EQ(readSystemInfo({}), SystemInfo{});
}

TEST(information_test, user_and_system_information_round_trip) {
    const UserInfo user = sampleUser();
    EXPECT_EQ(readUserInfo(writeUserInfoPayload(user)), user);
    const SystemInfo system = sampleSystem();
    const Bytes payload = writeSystemInfoPayload(system);
    EXPECT_EQ(payload.size(), 60u);
    EXPECT_EQ(readSystemInfo(payload), system);
}

TEST(information_test, description_and_remark_split_at_the_last_marker) {
    struct Case {
        const char* what;
        Text stored;
        Text description;
        Text remark;
    };
    // The split happens at the last marker only. For "a"+M+"b"+M+"c" the description keeps
    // "a"+M+"b" and the remark is "c". A trailing marker gives an empty remark, and a text that is
    // only the marker gives two empty fields.
    const Case cases[] = {
        {"no marker", "just text", "just text", ""},
        {"one marker", "desc" + kMarker + "rem", "desc", "rem"},
        {"two markers", "a" + kMarker + "b" + kMarker + "c", "a" + kMarker + "b", "c"},
        {"marker at the end", "desc" + kMarker, "desc", ""},
        {"marker only", kMarker, "", ""},
        {"marker without its line breaks", gbk("desc@备注:rem"), gbk("desc@备注:rem"), ""},
    };
    for (const Case& c : cases) {
        const UserInfo info = readUserInfo(userPayloadWithDescription(c.stored));
        EXPECT_EQ(info.description, c.description) << c.what;
        EXPECT_EQ(info.remark, c.remark) << c.what;
    }
}

TEST(information_test, remark_markers_round_trip_through_the_writer) {
    UserInfo info;
    // The stored payload holds four reserved bytes, so the record is given four as well, letting
    // the one read back equal it.
    info.reserved.assign(4, 0);
    // The description holds a marker of its own. With an empty remark it would be the last marker,
    // so this round trip only passes if the writer's stored text still splits where the fields
    // really meet.
    info.description = "a" + kMarker + "b";
    info.remark = "";
    EXPECT_EQ(readUserInfo(writeUserInfoPayload(info)), info);
    info.remark = "c";
    EXPECT_EQ(readUserInfo(writeUserInfoPayload(info)), info);
}

// The payload of sampleUser() with the 4 bytes at the given offset from the end replaced.
Bytes withStoredInt(int fromEnd, int32_t value) {
    Bytes payload = writeUserInfoPayload(sampleUser());
    ByteWriter w;
    w.i32(value);
    // The four written bytes overwrite the payload starting fromEnd bytes before its end.
    std::copy(w.data().begin(), w.data().end(), payload.end() - fromEnd);
    return payload;
}

TEST(information_test, write_version_flag_is_stored_negated) {
    // Behind the flag come 20 bytes of plug-in name, a bool and 4 reserved bytes.
    constexpr int kFlagFromEnd = 4 + 20 + 4 + 4;
    struct Case {
        int32_t stored;
        bool writeVersionInfo;
        const Text* shown;
    };
    // A stored 0 means the flag is set. Both 1 and 2 read as unset, so any nonzero value counts as
    // false, and the rendered line shows 真 or 假 to match.
    const Case cases[] = {{0, true, &kTrue}, {1, false, &kFalse}, {2, false, &kFalse}};
    for (const Case& c : cases) {
        // kFlagFromEnd is 32: the flag's own 4 bytes, then the 20-byte name, the 4-byte bool and
        // the 4 reserved bytes behind it.
        const UserInfo info = readUserInfo(withStoredInt(kFlagFromEnd, c.stored));
        EXPECT_EQ(info.writeVersionInfo, c.writeVersionInfo) << c.stored;
        const Text line = gbk("编译写入版本信息：") + *c.shown + "\r\n";
        EXPECT_NE(renderUserInfo(info).find(line), Text::npos) << c.stored;
    }
}

TEST(information_test, plugin_name_of_twenty_bytes_keeps_all_of_them) {
    UserInfo user = sampleUser();
    // Twenty characters fill the fixed field with no zero byte after them, so the bool and
    // reserved bytes that follow must still read back unchanged.
    user.compilePluginName = "ABCDEFGHIJKLMNOPQRST";
    const UserInfo read = readUserInfo(writeUserInfoPayload(user));
    EXPECT_EQ(read.compilePluginName, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_TRUE(read.allowPublicClassMethods);
    EXPECT_EQ(read.reserved, (Bytes{1, 2, 3, 4}));

    user.compilePluginName = "ab";  // padded with zero bytes on disk, cut at the first one
    EXPECT_EQ(readUserInfo(writeUserInfoPayload(user)).compilePluginName, "ab");
}

TEST(information_test, program_type_names) {
    struct Case {
        int32_t code;
        Text name;
    };
    // 1000 names a module while 1001 is unknown, so the codes are matched one by one, not by
    // range.
    const Case cases[] = {
        {0, gbk("Windows窗口程序")},
        {1, gbk("Windows控制台程序")},
        {2, gbk("Windows动态链接库")},
        {1000, gbk("Windows易语言模块")},
        {10000, gbk("Linux控制台程序")},
        {11000, gbk("Linux易语言模块")},
        {3, kUnknown},
        {-1, kUnknown},
        {1001, kUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(programTypeName(c.code), c.name) << c.code;
}

// The expected text of a block: each row is a label and its value, each line ended by "\r\n".
Text lines(std::initializer_list<std::pair<Text, Text>> rows) {
    Text out;
    for (const auto& [label, value] : rows)
        out += label + value + "\r\n";
    return out;
}

TEST(information_test, system_information_renders_seven_lines) {
    // Language 1 is GBK Chinese, file type 2 a module, and the version pairs render as
    // "major.minor".
    const Text expected = lines({
        {gbk("格式版本："), "1.7"},
        {gbk("未知一："), "-1"},
        {gbk("项目语言："), gbk("中文(GBK)")},
        {gbk("项目版本："), "3.6"},
        {gbk("文件类型："), gbk("模块")},
        {gbk("未知二："), "12345"},
        {gbk("程序类型："), gbk("Windows易语言模块")},
    });
    EXPECT_EQ(renderSystemInfo(sampleSystem()), expected);
}

TEST(information_test, languages_and_file_types_outside_the_tables_show_unknown) {
    struct Case {
        int32_t language;
        int32_t fileType;
        Text languageName;
        Text fileTypeName;
    };
    // From these cases, languages 1 to 4 have names and 0 and 5 do not; file types 1 and 2 have
    // names while -1, 0 and 3 do not.
    const Case cases[] = {
        {2, 1, gbk("英文"), gbk("源代码")},  {3, 0, gbk("中文(BIG5)"), kUnknown},
        {4, 3, gbk("日文(JSIS)"), kUnknown}, {0, -1, kUnknown, kUnknown},
        {5, 2, kUnknown, gbk("模块")},
    };
    for (const Case& c : cases) {
        SystemInfo info;
        info.language = c.language;
        info.fileType = c.fileType;
        const Text text = renderSystemInfo(info);
        EXPECT_NE(text.find(gbk("项目语言：") + c.languageName + "\r\n"), Text::npos) << c.language;
        EXPECT_NE(text.find(gbk("文件类型：") + c.fileTypeName + "\r\n"), Text::npos) << c.fileType;
    }
}

TEST(information_test, initial_system_information_renders) {
    // A zeroed record leaves language and file type unknown, yet program type 0 still has a name,
    // Windows窗口程序.
    const Text expected = lines({
        {gbk("格式版本："), "0.0"},
        {gbk("未知一："), "0"},
        {gbk("项目语言："), kUnknown},
        {gbk("项目版本："), "0.0"},
        {gbk("文件类型："), kUnknown},
        {gbk("未知二："), "0"},
        {gbk("程序类型："), gbk("Windows窗口程序")},
    });
    EXPECT_EQ(renderSystemInfo(SystemInfo{}), expected);
}

TEST(information_test, user_information_renders_fifteen_lines) {
    UserInfo user = sampleUser();
    // A negative part keeps its sign in the joined version, 1.2.3.-4. The description's inner line
    // break is rendered as stored.
    user.versionLow = {3, -4};
    user.allowPublicClassMethods = false;
    const Text expected = lines({
        {gbk("程序名称："), gbk("测试程序")},
        {gbk("程序描述："), "line one\r\nline two"},
        {gbk("程序备注："), "remark"},
        {gbk("作者："), gbk("张三")},
        {gbk("邮政编码："), "100000"},
        {gbk("联系地址："), "addr"},
        {gbk("电话："), "010-1234"},
        {gbk("传真："), "fax"},
        {gbk("电子信箱："), "a@b.c"},
        {gbk("主页地址："), "http://x"},
        {gbk("版权声明："), "(c)"},
        {gbk("程序版本："), "1.2.3.-4"},
        {gbk("编译写入版本信息："), kTrue},
        {gbk("编译插件名："), "plugin"},
        {gbk("编译Dll时允许公开类方法："), kFalse},
    });
    EXPECT_EQ(renderUserInfo(user), expected);
}

TEST(information_test, version_numbers_render_joined_by_dots) {
    // The version line is checked on a record read back from its payload, so the stored version
    // pairs must survive the writer and the reader.
    const UserInfo info = readUserInfo(writeUserInfoPayload(sampleUser()));
    EXPECT_NE(renderUserInfo(info).find(gbk("\r\n程序版本：1.2.3.4\r\n")), Text::npos);
}

}  // namespace
}  // namespace ramulet
