/*
 * Checks that reading whole files and opening files at random positions accept regular files,
 * directly or through a link, and refuse other kinds of entry with a message that names them. The
 * tests put real folders, pipes, links, a socket and a sparse file into a temporary folder and
 * compare results with tables of expected answers. Whole-file reads are made into owned bytes,
 * into a ScratchArena and from an offset, and must agree on refusals. The random-access part runs
 * four ways of opening over the same entries and watches that none of them blocks or creates a
 * file through a link.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>

#include "store/files.h"
#include "store/scratch_arena.h"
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
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a reader
    // that opens it in the plain way would hang the test.
    ASSERT_EQ(::mkfifo((dir / "pipe.dat").c_str(), 0644), 0);
    fs::create_symlink(dir / "nowhere", dir / "dangling.dat");
    fs::create_symlink(dir / "ten.dat", dir / "link.dat");
    {
        const int fd = ::open((dir / "sparse.dat").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // Gives the file a size of 4 GiB without writing data, so the limit can be tested without
        // using the disk space. A reader that allocates before it checks the size would ask for
        // all of it.
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 32), 0);
        ::close(fd);
    }
    struct Case {
        const char* name;
        std::uintmax_t limit;
        // An empty file gives 0, which is a successful read and must stay distinct from no bytes
        // at all.
        std::optional<std::size_t> size;  // bytes read, or none
        bool missing;
        const char* error;
    };
    // The limit is inclusive: 10 bytes pass a limit of 10 and fail one of 9. Just the entry that
    // is not there at all counts as missing; a link whose target is gone is reported as an error
    // of its own, so callers cannot take it for an absent file.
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
        if (read.bytes && c.size) {
            EXPECT_EQ(read.bytes->size(), *c.size);
        }
        EXPECT_EQ(read.missing, c.missing);
        EXPECT_EQ(read.error, c.error);
        // The check without a read gives the same text as the read itself, and an empty text when
        // the file can be read.
        EXPECT_EQ(WholeFileProblem(dir / c.name, c.limit), c.error);
        // Read into working memory: the same answers and the same bytes.
        ScratchArena memory;
        // The view is compared while the arena is still alive, since its bytes lie in the arena's
        // memory.
        const FileView view = ReadFileChecked(dir / c.name, c.limit, memory);
        EXPECT_EQ(view.bytes.has_value(), c.size.has_value());
        if (view.bytes && read.bytes) {
            EXPECT_TRUE(std::ranges::equal(*view.bytes, *read.bytes));
        }
        EXPECT_EQ(view.missing, c.missing);
        EXPECT_EQ(view.error, c.error);
        // A missing file and one over the limit are not odd entries: the first is no entry, the
        // second is a regular file.
        const bool odd = std::string_view(c.name) == "folder.dat" || std::string_view(c.name) == "pipe.dat" ||
                         std::string_view(c.name) == "dangling.dat";
        EXPECT_EQ(IsOddEntry(dir / c.name), odd);
    }
    EXPECT_FALSE(ReadWholeFile(dir / "sparse.dat").has_value()) << "the default limit is the data-file one";
}

// Files read one after the other into one arena keep their own bytes; after
// a reset the same memory serves again.
TEST(ReadFileCheckedTest, FilesReadIntoWorkingMemoryKeepTheirBytes) {
    test::TempDir dir;
    std::string large(300000, ' ');
    // The repeating alphabet makes a shifted or partly overwritten block visible in the
    // comparison, which a constant fill would hide.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('a' + i % 26);
    test::WriteFile(dir / "large.dat", large);
    test::WriteFile(dir / "small.dat", "xyz");
    ScratchArena memory;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The reset ends the use of the views from the previous round, which have gone out of
        // scope by now. In the first round it runs on an unused arena.
        memory.reset();
        const FileView first = ReadFileChecked(dir / "large.dat", kDataFileReadLimit, memory);
        const FileView second = ReadFileChecked(dir / "small.dat", kDataFileReadLimit, memory);
        ASSERT_TRUE(first.bytes && second.bytes);
        // Both files are read before either is compared, so a second read that reused the first
        // one's memory would show here.
        EXPECT_EQ(std::string(first.bytes->begin(), first.bytes->end()), large);
        EXPECT_EQ(std::string(second.bytes->begin(), second.bytes->end()), "xyz");
    }
}

// A bound local socket at `path`.
bool PutSocket(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A socket path has a small fixed room. The test for >= leaves one byte for the terminating
    // zero, which the zeroed structure supplies; a temporary folder with a long name makes this
    // return false.
    if (path.native().size() >= sizeof address.sun_path) return false;
    std::copy(path.native().begin(), path.native().end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // Closing the descriptor does not remove the name that bind created, so the socket entry stays
    // in the folder for the test.
    if (fd >= 0) ::close(fd);
    return ok;
}

// Every way of opening at random positions over every kind of entry: only a
// regular file opens (a missing one is created where asked), anything else
// is refused at once by name, and a dangling link never creates its target.
// A read from an offset gives the bytes beyond it, and the same refusals.
TEST(ReadFileCheckedTest, ReadsFromAnOffset) {
    test::TempDir dir;
    test::WriteFile(dir / "f.dat", "abcdef");
    struct Case {
        std::size_t from;
        std::string bytes;
    };
    // An offset at the end (6) or beyond it (10) is a successful read of no bytes, not an error.
    for (const Case& c : {Case{0, "abcdef"}, Case{2, "cdef"}, Case{6, ""}, Case{10, ""}}) {
        SCOPED_TRACE(c.from);
        const FileRead read = ReadFileChecked(dir / "f.dat", 100, c.from);
        ASSERT_TRUE(read.bytes) << read.error;
        EXPECT_EQ(std::string(read.bytes->begin(), read.bytes->end()), c.bytes);
    }
    EXPECT_TRUE(ReadFileChecked(dir / "none.dat", 100, 2).missing);
    // The read from offset 2 would return 4 bytes, within the limit of 5, but the limit is held
    // against the file's full 6 bytes.
    EXPECT_FALSE(ReadFileChecked(dir / "f.dat", 5, 2).bytes);  // the whole file is over the limit
    std::filesystem::create_directory(dir / "folder");
    EXPECT_EQ(ReadFileChecked(dir / "folder", 100, 2).error, "folder is a folder, not a file");
}

TEST(RandomAccessOpenTest, OnlyRegularFilesOpenAndNothingBlocks) {
    test::TempDir dir;
    test::WriteFile(dir / "ten.dat", "0123456789");
    fs::create_directory(dir / "folder.dat");
    ASSERT_EQ(::mkfifo((dir / "pipe.dat").c_str(), 0644), 0);
    fs::create_symlink(dir / "nowhere", dir / "dangling.dat");
    fs::create_symlink(dir / "ten.dat", dir / "link.dat");
    // Where no socket can be made, its case is skipped instead of failing the test.
    const bool haveSocket = PutSocket(dir / "sock.dat");

    enum class How { Read, Write, Create, WritableOrRead };
    struct Case {
        fs::path path;
        const char* problem;  // empty when every open succeeds
    };
    // The message gives the last part of the path, so /dev/null appears as null. The text for
    // gone.dat applies to the two ways that do not create files.
    const Case cases[] = {
        {dir / "ten.dat", ""},
        {dir / "link.dat", ""},
        {dir / "gone.dat", "gone.dat does not exist"},  // opened only where it may be created
        {dir / "folder.dat", "folder.dat is a folder, not a file"},
        {dir / "pipe.dat", "pipe.dat is a pipe (FIFO), not a file"},
        {dir / "dangling.dat", "dangling.dat is a link to nothing"},
        {dir / "sock.dat", "sock.dat is not a regular file"},
        {"/dev/null", "null is not a regular file"},
    };
    ::alarm(30);  // an open that blocks ends the test program
    // The ways form the outer loop, so all entries meet each way of opening with a fresh
    // RandomAccessFile.
    for (const How how : {How::Read, How::Write, How::Create, How::WritableOrRead}) {
        for (const Case& c : cases) {
            if (!haveSocket && c.path.filename() == "sock.dat") continue;
            SCOPED_TRACE(c.path.string() + " opened by way " + std::to_string(static_cast<int>(how)));
            // The creating ways leave this file behind, and a later pass would then find it
            // present with size 0 instead of missing.
            fs::remove(dir / "gone.dat");
            const bool creates = how == How::Create || how == How::WritableOrRead;
            const bool missing = c.path.filename() == "gone.dat";
            RandomAccessFile file;
            const bool opened = how == How::Read             ? file.openForReading(c.path)
                                : how == How::Write          ? file.open(c.path)
                                : how == How::Create         ? file.open(c.path, true)
                                                             : file.openWritableIfAllowed(c.path, true);
            // An entry without a problem text opens in all four ways, and the missing file opens
            // where creation was asked for.
            const bool expected = *c.problem == '\0' || (missing && creates);
            EXPECT_EQ(opened, expected);
            EXPECT_EQ(file.isOpen(), expected);
            EXPECT_EQ(file.problem(), expected ? "" : c.problem);
            if (expected) {
                // A file just created is empty; the other two that open are ten.dat and the link
                // to it, both 10 bytes long.
                EXPECT_EQ(file.size(), missing ? 0 : 10);
            }
            // A plain open with O_CREAT follows a dangling link and creates its target, so this is
            // checked after every attempt.
            EXPECT_FALSE(fs::exists(dir / "nowhere")) << "a link to nothing led to a new file";
        }
    }
    ::alarm(0);
}

}  // namespace
}  // namespace vk
