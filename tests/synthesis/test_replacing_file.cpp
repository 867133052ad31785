/*
 * Tests ReplacingFile, which replaces a file's contents only at commit. open picks the target and
 * reports why it cannot start. write fills a temporary file beside the target, and commit puts the
 * new contents in place. A ReplacingFile destroyed without a commit leaves the old file and no
 * temporary one. Standard output and devices are instead written in place, and writesDirectly
 * reports which way was taken. Each test runs in a fresh TemporaryFolder that SetUp seeds with
 * old.txt, and folderEntries shows whether any temporary file was left behind.
 */
#include "synthesis/ReplacingFile.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using namespace quelmar;
namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode so bytes come back unchanged; if the file cannot be opened
// the stream iterators stop at once and the result is an empty string.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Views the string's bytes as unsigned bytes without copying, so the span is valid only while the
// string lives; callers pass it straight into write, where a temporary string still exists.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The wave file tests cover the whole life of a replaced file through the writer; these check
// what other writers (preset files) rely on directly: the reasons given and the abandon rule.
class ReplacingFileTest : public ::testing::Test {
protected:
    // Every test starts with old.txt holding "old contents", so it can see whether a replacement
    // touched it; the unnamed ofstream is flushed and closed at the end of the statement.
    void SetUp() override { std::ofstream(folder_ / "old.txt") << "old contents"; }
    std::vector<std::string> folderEntries() const { return folder_.entries(); }

    quelmar::test::TemporaryFolder folder_;
};

// Each target must fail at open with its own reason; the links are made before the loop and stay,
// so the final listing shows that open created nothing.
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
        {"a link into a missing folder", folder_ / "dangling.txt",
         std::errc::no_such_file_or_directory},
        {"a link to itself", folder_ / "loop.txt", std::errc::too_many_symbolic_link_levels},
    };
    // A dangling link: its target's folder does not exist, so following it must give
    // no_such_file_or_directory rather than create anything.
    fs::create_symlink(folder_ / "missing" / "file.txt", folder_ / "dangling.txt");
    // A relative link named after itself, so resolving it loops until the system gives up with
    // too_many_symbolic_link_levels.
    fs::create_symlink("loop.txt", folder_ / "loop.txt");
    for (const auto& c : cases) {
        // A fresh object per case, so one case's failed open cannot affect the next.
        ReplacingFile file;
        EXPECT_EQ(file.open(c.target), std::make_error_code(c.reason)) << c.what;
    }
    // Only the two links and the seeded file remain, so no failed open left a temporary file
    // behind.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"dangling.txt", "loop.txt", "old.txt"}));
}

// Checks the abandon rule first, then a committed replacement of the same file.
TEST_F(ReplacingFileTest, OldContentsStayUntilTheCommit) {
    const fs::path target = folder_ / "old.txt";
    {
        ReplacingFile file;
        ASSERT_FALSE(file.open(target));
        // An ordinary existing file is not written in place, so the new bytes go to a temporary
        // file.
        EXPECT_FALSE(file.writesDirectly());
        ASSERT_FALSE(file.write(bytesOf("new")));
        EXPECT_EQ(readText(target), "old contents");
        EXPECT_EQ(folderEntries().size(), 2u); // the old file and the temporary one
    }                                          // abandoned: never committed
    // Leaving the scope destroyed the uncommitted object: the target is unchanged and the
    // temporary file is gone.
    EXPECT_EQ(readText(target), "old contents");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"old.txt"});

    ReplacingFile file;
    ASSERT_FALSE(file.open(target));
    ASSERT_FALSE(file.write(bytesOf("new")));
    ASSERT_FALSE(file.commit());
    EXPECT_EQ(readText(target), "new");
    // The temporary file took the target's name, so the folder again holds only old.txt.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"old.txt"});
    // Committed once; there is nothing left to write or commit.
    EXPECT_EQ(file.write(bytesOf("more")), std::make_error_code(std::errc::bad_file_descriptor));
    // A second commit fails the same way, with bad_file_descriptor, instead of committing again.
    EXPECT_EQ(file.commit(), std::make_error_code(std::errc::bad_file_descriptor));
}

// Each name is written twice, first creating the file and then replacing it, so both ways through
// open must cope with a name near the 255-byte limit.
TEST_F(ReplacingFileTest, NamesUpToTheLongestAFolderTakesAreReplaced) {
    // The temporary name beside the file must fit too, also for names of 238 to 255 bytes and
    // names cut inside a multi-byte character.
    const std::string umlauts = "\xC3\xA4\xC3\xB6\xC3\xBC";
    // The names are 241, 255 and 245 bytes long; the last puts three two-byte UTF-8 characters
    // just before ".wav".
    const std::string names[] = {std::string(237, 'a') + ".wav", std::string(251, 'b') + ".wav",
                                 std::string(235, 'c') + umlauts + ".wav"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        // Guards the table: a name over 255 bytes would fail because of the folder's limit, not
        // because of ReplacingFile.
        ASSERT_LE(name.size(), 255u);
        const fs::path target = folder_ / name;
        for (int pass = 0; pass < 2; ++pass) { // a new file, then one replaced
            ReplacingFile file;
            ASSERT_FALSE(file.open(target));
            ASSERT_FALSE(file.write(bytesOf("pass " + std::to_string(pass))));
            ASSERT_FALSE(file.commit());
            EXPECT_EQ(readText(target), "pass " + std::to_string(pass));
        }
    }
    // Three targets plus old.txt from SetUp make four; any leftover temporary file would raise the
    // count.
    EXPECT_EQ(folderEntries().size(), 4u) << "no temporary file is left";
}

// "-" writes to the standard output, here a pipe: in place, and the process's standard output
// stays open after the commit.
TEST_F(ReplacingFileTest, StandardOutputIsWrittenInPlace) {
    // ends[0] is the read end, and ends[1] is the write end that becomes standard output.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Flushes stdio first so nothing already buffered goes into the pipe after the swap.
    std::fflush(stdout);
    // Keeps a duplicate of the real standard output to restore later; after ends[1] is closed,
    // descriptor 1 is the pipe's only write end.
    const int savedOutput = ::dup(STDOUT_FILENO);
    ::dup2(ends[1], STDOUT_FILENO);
    ::close(ends[1]);
    // Results are checked only after standard output is restored, so gtest's messages and an early
    // return from a failed assertion cannot go into the pipe.
    std::error_code opened, written, committed;
    bool direct = false;
    {
        ReplacingFile file;
        opened = file.open(ReplacingFile::kStandardOutput);
        direct = file.writesDirectly();
        written = file.write(bytesOf("RIFF"));
        committed = file.commit();
    }
    // Writing one more byte through descriptor 1 shows that commit and the destructor left
    // standard output open.
    const bool stillOpen = ::write(STDOUT_FILENO, "!", 1) == 1;
    ::dup2(savedOutput, STDOUT_FILENO);
    ::close(savedOutput);
    char got[8] = {};
    // Every write end is closed by now, so read cannot block: it returns the bytes written, 0 at
    // end of file, or -1, which the comparison below clamps to 0.
    const ssize_t count = ::read(ends[0], got, sizeof got);
    ::close(ends[0]);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(direct);
    EXPECT_FALSE(written);
    EXPECT_FALSE(committed);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(std::string(got, static_cast<std::size_t>(std::max<ssize_t>(count, 0))), "RIFF!");
    // Writing to standard output created no file in the folder.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"old.txt"});
}

// /dev/null is a character device, so it is written in place and must still be one afterwards, not
// replaced by a regular file.
TEST_F(ReplacingFileTest, DevicesAreWrittenInPlace) {
    ReplacingFile file;
    ASSERT_FALSE(file.open("/dev/null"));
    EXPECT_TRUE(file.writesDirectly());
    EXPECT_FALSE(file.write(bytesOf("nothing")));
    EXPECT_FALSE(file.commit());
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // Calling open on an object that is already open is expected to throw logic_error, not to
    // return an error code.
    EXPECT_THROW(
        {
            ReplacingFile twice;
            ASSERT_FALSE(twice.open("/dev/null"));
            (void)twice.open("/dev/null");
        },
        std::logic_error);
}

} // namespace
