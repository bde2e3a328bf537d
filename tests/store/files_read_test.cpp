#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/files.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// Every kind of entry the whole-file reader can meet, with what it answers.
TEST(ReadFileCheckedTest, OnlyRegularFilesWithinTheLimitAreRead) {
    test::TempDir dir;
    test::WriteFile(dir / "ten.dat", "0123456789");
    test::WriteFile(dir / "empty.dat", "");
    fs::create_directory(dir / "folder.dat");
    ASSERT_EQ(::mkfifo((dir / "pipe.dat").c_str(), 0644), 0);
    fs::create_symlink(dir / "nowhere", dir / "dangling.dat");
    fs::create_symlink(dir / "ten.dat", dir / "link.dat");
    {
        const int fd = ::open((dir / "sparse.dat").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 32), 0);
        ::close(fd);
    }
    struct Case {
        const char* name;
        std::uintmax_t limit;
        std::optional<std::size_t> size;  // bytes read, or none
        bool missing;
        const char* error;
    };
    const Case cases[] = {
        {"ten.dat", 10, 10, false, ""},
        {"ten.dat", 9, std::nullopt, false, "ten.dat is too large (10 bytes, at most 9 expected)"},
        {"link.dat", 10, 10, false, ""},
        {"empty.dat", 10, 0, false, ""},
        {"gone.dat", 10, std::nullopt, true, "gone.dat does not exist"},
        {"folder.dat", 10, std::nullopt, false, "folder.dat is a folder, not a file"},
        {"pipe.dat", 10, std::nullopt, false, "pipe.dat is a pipe (FIFO), not a file"},
        {"dangling.dat", 10, std::nullopt, false, "dangling.dat is a link to nothing"},
        {"sparse.dat", kResultFileReadLimit, std::nullopt, false,
         "sparse.dat is too large (4294967296 bytes, at most 67108864 expected)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead read = ReadFileChecked(dir / c.name, c.limit);
        EXPECT_EQ(read.bytes.has_value(), c.size.has_value());
        if (read.bytes && c.size) EXPECT_EQ(read.bytes->size(), *c.size);
        EXPECT_EQ(read.missing, c.missing);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(WholeFileProblem(dir / c.name, c.limit), c.error);
        const bool odd = std::string_view(c.name) == "folder.dat" || std::string_view(c.name) == "pipe.dat" ||
                         std::string_view(c.name) == "dangling.dat";
        EXPECT_EQ(IsOddEntry(dir / c.name), odd);
    }
    EXPECT_FALSE(ReadWholeFile(dir / "sparse.dat").has_value()) << "the default limit is the data-file one";
}

}  // namespace
}  // namespace vk
