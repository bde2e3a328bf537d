// The folder for the program's local sockets: the user's folder in the
// state folder only when no other user could change a folder on the way to
// it (written to by the group or by others, bar a sticky folder), and the
// runtime folder only when it is the user's alone; else the user's folder
// in the temporary folder. A folder passed over is never changed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/private_folder.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace vk {
namespace socket_folder_test {

namespace fs = std::filesystem;

unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777u;
}

std::string OctalMode(unsigned mode) {
    std::string text;
    for (int shift = 9; shift >= 0; shift -= 3) text += static_cast<char>('0' + (mode >> shift & 7u));
    return text;
}

// True for a folder "vorkand-<uid>-XXXXXX" of the user's alone right in `temp`.
bool IsOwnTempFolder(const fs::path& folder, const fs::path& temp) {
    const std::string prefix = "vorkand-" + std::to_string(::geteuid()) + "-";
    return folder.parent_path() == temp && folder.filename().string().starts_with(prefix) && ModeOf(folder) == 0700u;
}

class SocketFolderTest : public ::testing::Test {
protected:
    fs::path MakeTemp(const std::string& name) const {
        const fs::path temp = dir_.makeDir(name);
        EXPECT_EQ(::chmod(temp.c_str(), 01777), 0);
        return temp;
    }
    test::TempDir dir_;
};

// The mode of the state folder, or of the home folder above it: a folder
// that the group or others may write to, unless it is sticky, is passed
// over (and left as it is) for the user's folder in the temporary folder.
TEST_F(SocketFolderTest, TheStateFolderIsUsedOnlyWhenNoOtherUserCanChangeTheWayToIt) {
    struct Row {
        unsigned mode;
        bool used;
    };
    const Row rows[] = {
        {0700, true},  {0750, true},  {0755, true},  {0711, true},  {01777, true},
        {0770, false}, {0720, false}, {0730, false}, {0702, false}, {0777, false}, {0775, false},
    };
    int n = 0;
    for (const bool onHome : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(onHome ? "home" : "state folder") + " with mode " + OctalMode(row.mode));
            const std::string number = std::to_string(++n);
            const fs::path home = dir_.makeDir("home" + number);
            const fs::path state = home / ".local" / "state";
            fs::create_directories(state);
            ASSERT_EQ(::chmod((home / ".local").c_str(), 0700), 0);
            ASSERT_EQ(::chmod(state.c_str(), onHome ? 0700 : row.mode), 0);
            ASSERT_EQ(::chmod(home.c_str(), onHome ? row.mode : 0700), 0);
            const fs::path temp = MakeTemp("tmp" + number);

            std::string problem;
            const fs::path folder = platform::PrivateSocketFolder({"", state.string(), temp.string()}, &problem);
            if (row.used) {
                EXPECT_EQ(folder, state / "vorkand") << problem;
                EXPECT_EQ(ModeOf(folder), 0700u);
            } else {
                EXPECT_TRUE(IsOwnTempFolder(folder, temp)) << folder;
                EXPECT_FALSE(fs::exists(state / "vorkand"));
            }
            EXPECT_EQ(ModeOf(onHome ? home : state), row.mode);
        }
    }
}

// The runtime folder is the socket folder only when it is the user's alone.
TEST_F(SocketFolderTest, TheRuntimeFolderIsUsedOnlyWhenItIsTheUsersAlone) {
    struct Row {
        unsigned mode;
        bool used;
    };
    const Row rows[] = {{0700, true}, {0750, false}, {0705, false}, {0710, false}, {01777, false}, {0770, false}};
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("mode " + OctalMode(row.mode));
        const std::string number = std::to_string(++n);
        const fs::path runtime = dir_.makeDir("run" + number);
        ASSERT_EQ(::chmod(runtime.c_str(), row.mode), 0);
        const fs::path home = dir_.makeDir("home" + number);
        ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
        const fs::path state = home / ".local" / "state";
        const fs::path temp = MakeTemp("tmp" + number);
        const fs::path folder = platform::PrivateSocketFolder({runtime.string(), state.string(), temp.string()});
        EXPECT_EQ(folder, row.used ? runtime : state / "vorkand");
        EXPECT_EQ(ModeOf(runtime), row.mode);
        EXPECT_TRUE(fs::is_empty(runtime));
    }
}

// In the temporary folder, the user's folder is the first by name of those
// "vorkand-<uid>-XXXXXX" that are the user's alone. Entries with such a
// name that come first and are not (a folder others may enter or write to,
// a file, a link to a folder of the user's alone) are passed over and left
// as they are; with none of the user's alone, a new one is made.
TEST_F(SocketFolderTest, TheTemporaryFolderGivesTheFirstOfTheUsersOwnFolders) {
    const std::string prefix = "vorkand-" + std::to_string(::geteuid()) + "-";
    for (const bool ownThere : {true, false}) {
        SCOPED_TRACE(ownThere ? "with folders of the user's alone" : "without");
        const fs::path temp = MakeTemp(ownThere ? "tmp1" : "tmp2");
        const fs::path target = dir_.makeDir(ownThere ? "target1" : "target2");
        ASSERT_EQ(::chmod(target.c_str(), 0700), 0);
        const std::pair<const char*, unsigned> openFolders[] = {{"aaaaaa", 0755}, {"aaaaab", 0777}, {"aaaaac", 0701}};
        for (const auto& [name, mode] : openFolders) {
            fs::create_directory(temp / (prefix + name));
            ASSERT_EQ(::chmod((temp / (prefix + name)).c_str(), mode), 0);
        }
        test::WriteFile(temp / (prefix + "aaaaad"), "not a folder");
        fs::create_directory_symlink(target, temp / (prefix + "aaaaae"));
        if (ownThere) {
            for (const char* name : {"cccccc", "bbbbbb"}) {
                fs::create_directory(temp / (prefix + name));
                ASSERT_EQ(::chmod((temp / (prefix + name)).c_str(), 0700), 0);
            }
        }

        std::string problem;
        const fs::path folder = platform::PrivateSocketFolder({"", "", temp.string()}, &problem);
        if (ownThere) {
            EXPECT_EQ(folder, temp / (prefix + "bbbbbb")) << problem;
        } else {
            EXPECT_TRUE(IsOwnTempFolder(folder, temp)) << folder << ": " << problem;
        }
        for (const auto& [name, mode] : openFolders) {
            EXPECT_EQ(ModeOf(temp / (prefix + name)), mode) << name;
            EXPECT_TRUE(fs::is_empty(temp / (prefix + name))) << name;
        }
        EXPECT_TRUE(fs::is_regular_file(temp / (prefix + "aaaaad")));
        EXPECT_TRUE(fs::is_symlink(temp / (prefix + "aaaaae")));
        EXPECT_TRUE(fs::is_empty(target));
    }
}

// What the folder's mode and owner allow, as the check tells it: any access
// for the group or others (to read, write or enter it), a folder of another
// user's however private, a file or a link to a folder are not the user's
// alone.
TEST_F(SocketFolderTest, AFolderOfTheUsersAloneIsOneNobodyElseMayEnter) {
    struct Row {
        unsigned mode;
        bool alone;
    };
    const Row rows[] = {
        {0700, true},   {0500, true},   {0300, true},   {01700, true},  {0740, false}, {0720, false},
        {0710, false},  {0704, false},  {0702, false},  {0701, false},  {0770, false}, {0707, false},
        {0722, false},  {0777, false},  {01777, false}, {0620, false},
    };
    int n = 0;
    for (const Row& row : rows) {
        const fs::path folder = dir_.makeDir("f" + std::to_string(++n));
        ASSERT_EQ(::chmod(folder.c_str(), row.mode), 0);
        EXPECT_EQ(platform::PrivateFolderProblem(folder.string()).empty(), row.alone) << OctalMode(row.mode);
        ::chmod(folder.c_str(), 0700);
    }
    const fs::path file = dir_ / "file";
    test::WriteFile(file, "not a folder");
    EXPECT_FALSE(platform::PrivateFolderProblem(file.string()).empty());
    fs::create_directory_symlink(dir_.makeDir("target"), dir_ / "link");
    EXPECT_FALSE(platform::PrivateFolderProblem((dir_ / "link").string()).empty());

    if (!test::TestsRunAsRoot()) GTEST_SKIP() << "another user's folder can only be made by root";
    // Root owns what it makes: the folder is handed to another user, with
    // the mode that would do for the user's own.
    const fs::path theirs = dir_.makeDir("theirs");
    ASSERT_EQ(::chmod(theirs.c_str(), 0700), 0);
    ASSERT_EQ(::lchown(theirs.c_str(), test::kNobody, test::kNobody), 0);
    EXPECT_FALSE(platform::PrivateFolderProblem(theirs.string()).empty());
    // Nor is a runtime folder of theirs used: the user's folder in the state folder is.
    const fs::path home = dir_.makeDir("home");
    ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
    const fs::path state = home / ".local" / "state";
    const fs::path folder =
        platform::PrivateSocketFolder({theirs.string(), state.string(), MakeTemp("tmp").string()});
    EXPECT_EQ(folder, state / "vorkand");
    EXPECT_TRUE(fs::is_empty(theirs));
}

}  // namespace socket_folder_test
}  // namespace vk
