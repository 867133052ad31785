#include "synthesis/ReplacingFile.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quelmar;
namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The wave file tests cover the whole life of a replaced file through the writer; these check
// what other writers (preset files) rely on directly: the reasons given and the abandon rule.
class ReplacingFileTest : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(folder_ / "old.txt") << "old contents"; }
    std::vector<std::string> folderEntries() const { return folder_.entries(); }

    quelmar::test::TemporaryFolder folder_;
};

TEST_F(ReplacingFileTest, OpenGivesTheReasonItCannotStart) {
    struct Case {
        const char* what;
        fs::path target;
        std::errc reason;
    };
    const Case cases[] = {
        {"a folder", folder_.path(), std::errc::is_a_directory},
        {"a missing folder", folder_ / "missing" / "file.txt",
         std::errc::no_such_file_or_directory},
    };
    for (const auto& c : cases) {
        ReplacingFile file;
        EXPECT_EQ(file.open(c.target), std::make_error_code(c.reason)) << c.what;
    }
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"old.txt"});
}

TEST_F(ReplacingFileTest, OldContentsStayUntilTheCommit) {
    const fs::path target = folder_ / "old.txt";
    {
        ReplacingFile file;
        ASSERT_FALSE(file.open(target));
        EXPECT_FALSE(file.writesDirectly());
        ASSERT_FALSE(file.write(bytesOf("new")));
        EXPECT_EQ(readText(target), "old contents");
        EXPECT_EQ(folderEntries().size(), 2u); // the old file and the temporary one
    }                                          // abandoned: never committed
    EXPECT_EQ(readText(target), "old contents");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"old.txt"});

    ReplacingFile file;
    ASSERT_FALSE(file.open(target));
    ASSERT_FALSE(file.write(bytesOf("new")));
    ASSERT_FALSE(file.commit());
    EXPECT_EQ(readText(target), "new");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"old.txt"});
    // Committed once; there is nothing left to write or commit.
    EXPECT_EQ(file.write(bytesOf("more")), std::make_error_code(std::errc::bad_file_descriptor));
    EXPECT_EQ(file.commit(), std::make_error_code(std::errc::bad_file_descriptor));
}

TEST_F(ReplacingFileTest, DevicesAreWrittenInPlace) {
    ReplacingFile file;
    ASSERT_FALSE(file.open("/dev/null"));
    EXPECT_TRUE(file.writesDirectly());
    EXPECT_FALSE(file.write(bytesOf("nothing")));
    EXPECT_FALSE(file.commit());
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_THROW(
        {
            ReplacingFile twice;
            ASSERT_FALSE(twice.open("/dev/null"));
            (void)twice.open("/dev/null");
        },
        std::logic_error);
}

} // namespace
