// Where the program's local sockets lie and what they take for their own:
// the single-copy socket and the race link lie in one folder by one rule,
// the runtime folder only when it is the user's alone, else a folder in the
// user's home or, when that path is too long for a socket, one of the
// user's in the temporary folder; nothing that another user made first
// switches the single copy off or is changed. They clear away only a socket
// of the user's that nobody answers, and take only a copy of the user's for
// a running copy.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/single_copy.h"
#include "shell/ui/race_link.h"
#include "support/odd_files.h"
#include "support/others_entries.h"
#include "support/scoped_variable.h"
#include "support/socket_clients.h"
#include "support/temp_dir.h"
#include "support/ui/single_copy_claims.h"
#include "support/ui/window_helpers.h"
#include "support/user_sockets.h"

namespace vk {
namespace single_copy_test {

namespace fs = std::filesystem;
using platform::SingleCopy;
using test::ClaimName;

using test::ScopedVariable;

struct Owner {
    unsigned uid = 0;
    unsigned mode = 0;
};

Owner OwnerOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return {info.st_uid, info.st_mode & 07777u};
}

// A temporary folder as the system's: anybody may write, only owners
// remove.
fs::path MakeTempFolder(const fs::path& folder) {
    fs::create_directories(folder);
    EXPECT_EQ(::chmod(folder.c_str(), 01777), 0);
    return folder;
}

// The claim of a later start while `first` listens: the first copy's
// answer comes from this thread's events.
SingleCopy::Claim LaterClaim(const fs::path& program) {
    std::atomic<bool> done = false;
    SingleCopy::Claim later = SingleCopy::Claim::Unguarded;
    std::thread start([&] {
        SingleCopy second;
        later = second.ClaimFor(program);
        done = true;
    });
    const bool ended = test::WaitFor([&] { return done.load(); }, 30000);
    start.join();
    EXPECT_TRUE(ended);
    return later;
}

// A home folder whose path leaves no room for a socket's name below
// "<home>/.local/state/vorkand".
fs::path MakeLongHome(const fs::path& folder) {
    const fs::path home = folder / std::string(70, 'h');
    fs::create_directories(home);
    return home;
}

// The folders "vorkand-<uid>-XXXXXX" of the user's alone in `temp`.
std::vector<fs::path> OwnTempFolders(const fs::path& temp) {
    const std::string prefix = "vorkand-" + std::to_string(::geteuid()) + "-";
    std::vector<fs::path> own;
    for (const auto& entry : fs::directory_iterator(temp)) {
        // Other programs' entries (other tests' among them) may come and go
        // meanwhile: only names of the pattern are looked at closely.
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
            (info.st_mode & 07777u) == 0700) {
            own.push_back(entry.path());
        }
    }
    std::sort(own.begin(), own.end());
    return own;
}

bool IsSocketOf(const fs::path& path, unsigned uid) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == uid;
}

class SocketFolderTest : public ::testing::Test {
protected:
    // A folder for the runtime folder, with `mode`, of the test user's
    // (another user, when the tests run as root) or of the tests' own.
    fs::path MakeRuntimeFolder(const std::string& name, unsigned mode, bool anotherUsers = false) const {
        const fs::path folder = dir.makeDir(name);
        EXPECT_EQ(::chmod(folder.c_str(), mode), 0);
        if (anotherUsers) {
            EXPECT_EQ(::lchown(folder.c_str(), test::kNobody, test::kNobody), 0);
        }
        return folder;
    }
    static fs::path SocketPath() { return fs::path(SingleCopy::ServerName(Program()).toStdString()); }
    static fs::path LinkPath() { return fs::path(RaceLink::DefaultPath().toStdString()); }
    static fs::path Program() { return fs::path("/nowhere/vorkand-program"); }
    // The user's own folder in the home folder.
    fs::path Fallback() const { return home / ".local" / "state" / "vorkand"; }

    test::TempDir dir;
    fs::path temp = MakeTempFolder(dir / "tmp");
    fs::path home = dir.makeDir("home");
    ScopedVariable tempVariable{"TMPDIR", temp.string()};
    ScopedVariable runtimeVariable{"XDG_RUNTIME_DIR", ""};
    ScopedVariable homeVariable{"HOME", home.string()};
    ScopedVariable stateVariable{"XDG_STATE_HOME", std::nullopt};
    ScopedVariable linkVariable{kLinkPathVariable, std::nullopt};
};

// A runtime folder that another user owns, or that others may enter, is
// neither used nor changed: both sockets go to the user's folder in the home folder.
TEST_F(SocketFolderTest, OnlyARuntimeFolderOfTheUsersAloneIsUsed) {
    struct Row {
        const char* what;
        unsigned mode;
        bool anotherUsers;
        bool used;
    };
    const Row rows[] = {
        {"the user's, 0700", 0700, false, true},
        {"the user's, 0755", 0755, false, false},
        {"the user's, 0750", 0750, false, false},
        {"the user's, 0701", 0701, false, false},
        {"the user's, open to all with the sticky bit", 01777, false, false},
        {"another user's, open to all with the sticky bit", 01777, true, false},
        {"another user's, 0755", 0755, true, false},
        {"another user's, 0700", 0700, true, false},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.anotherUsers && !test::TestsRunAsRoot()) continue;
        const fs::path runtime = MakeRuntimeFolder("run" + std::to_string(++n), row.mode, row.anotherUsers);
        const Owner before = OwnerOf(runtime);
        ScopedVariable given("XDG_RUNTIME_DIR", runtime.string());
        const fs::path expected = row.used ? runtime : Fallback();
        EXPECT_EQ(SocketPath().parent_path(), expected);
        EXPECT_EQ(LinkPath(), expected / "vorkand-VORKANDRACE");
        const Owner after = OwnerOf(runtime);
        EXPECT_EQ(after.uid, before.uid);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_TRUE(fs::is_empty(runtime));
    }
    // Nor one that is missing, or a link to a folder of the user's alone.
    const fs::path own = MakeRuntimeFolder("own", 0700);
    fs::create_directory_symlink(own, dir / "link");
    for (const fs::path& runtime : {dir / "missing", dir / "link"}) {
        SCOPED_TRACE(runtime.filename().string());
        ScopedVariable given("XDG_RUNTIME_DIR", runtime.string());
        EXPECT_EQ(SocketPath().parent_path(), Fallback());
        EXPECT_EQ(LinkPath(), Fallback() / "vorkand-VORKANDRACE");
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_TRUE(fs::is_empty(own));
}

// In the user's own runtime folder, whatever stands at the socket's name and
// is not a socket of the user's that nobody answers is left as it is: no
// copy is taken to run, the program goes on unguarded, and the race link
// does not listen there either.
TEST_F(SocketFolderTest, AnythingButAStaleSocketOfTheUsersIsLeftAtTheName) {
    struct Row {
        const char* what;
        std::function<bool(const fs::path&)> put;
        bool anotherUsers;
    };
    std::optional<test::TestUsersListener> listener;
    const Row rows[] = {
        {"a file", [](const fs::path& p) { test::WriteFile(p, "another program's"); return true; }, false},
        {"an empty file", [](const fs::path& p) { return test::PutOdd(p, test::Odd::Empty); }, false},
        {"a folder", [](const fs::path& p) { return test::PutOdd(p, test::Odd::Folder); }, false},
        {"a FIFO", [](const fs::path& p) { return test::PutOdd(p, test::Odd::Fifo); }, false},
        {"a dangling link", [](const fs::path& p) { return test::PutOdd(p, test::Odd::DanglingLink); }, false},
        {"another user's listening socket",
         [&](const fs::path& p) { return listener.emplace(p).listening(); }, true},
        {"another user's socket left behind",
         [&](const fs::path& p) {
             const bool made = test::TestUsersListener(p).listening();
             return made && IsSocketOf(p, test::kNobody);
         },
         true},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.anotherUsers && !test::TestsRunAsRoot()) continue;
        const fs::path runtime = MakeRuntimeFolder("run" + std::to_string(++n), 0700);
        ScopedVariable given("XDG_RUNTIME_DIR", runtime.string());
        const fs::path name = SocketPath();
        ASSERT_EQ(name.parent_path(), runtime);
        ASSERT_TRUE(row.put(name));
        const auto before = test::SnapshotEntries(runtime);
        const Owner owner = OwnerOf(name);

        SingleCopy copy;
        EXPECT_STREQ(ClaimName(copy.ClaimFor(Program())), "unguarded");
        RaceLink link([](const QByteArray&) {});
        EXPECT_FALSE(link.Listen(QString::fromStdString(name.string())));

        EXPECT_EQ(test::SnapshotEntries(runtime), before);
        EXPECT_EQ(OwnerOf(name).uid, owner.uid);
        listener.reset();
    }
}

// A socket of the user's that nobody answers is replaced, and a later start
// of the same user finds the copy that listens there now.
TEST_F(SocketFolderTest, AStaleSocketOfTheUsersIsReplacedAndARunningCopyIsFound) {
    const fs::path runtime = MakeRuntimeFolder("run", 0700);
    ScopedVariable given("XDG_RUNTIME_DIR", runtime.string());
    const fs::path name = SocketPath();
    ASSERT_TRUE(test::PutStaleSocket(name));

    SingleCopy first;
    ASSERT_STREQ(ClaimName(first.ClaimFor(Program())), "first");
    EXPECT_TRUE(IsSocketOf(name, ::geteuid()));
    EXPECT_EQ(OwnerOf(name).mode & 077u, 0u);

    EXPECT_STREQ(ClaimName(LaterClaim(Program())), "second");
}

// Whatever another user made first at the names that a socket folder of
// the user's could have in the temporary folder (the one that earlier
// versions used, and names of the form the user's own folder there has),
// the single copy stays on: the first start listens, a later start finds
// it, both sockets lie in one folder of the user's alone, and nothing of
// theirs is changed. So with a home folder that has room for the socket
// folder and with one that has not, without a runtime folder and with one
// shared with others.
TEST_F(SocketFolderTest, WhatAnotherUserMadeFirstLeavesTheSingleCopyOn) {
    if (!test::TestsRunAsRoot()) GTEST_SKIP() << "another user is only at hand for root";
    const std::string prefix = "vorkand-" + std::to_string(::geteuid());
    const fs::path shared = MakeRuntimeFolder("shared", 01777, /*anotherUsers=*/true);
    int n = 0;
    for (const bool longHome : {false, true}) {
        for (const bool sharedRuntime : {false, true}) {
            for (const test::Theirs what : test::kEveryTheirs) {
                SCOPED_TRACE(std::string(test::TheirsName(what)) + (longHome ? ", a long home" : ", a short home") +
                             (sharedRuntime ? ", a shared runtime folder" : ", no runtime folder"));
                const std::string number = std::to_string(++n);
                const fs::path caseTemp = MakeTempFolder(dir / ("tmp" + number));
                const fs::path caseHome = longHome ? MakeLongHome(dir / ("home" + number)) : dir.makeDir("home" + number);
                const fs::path theirs[] = {caseTemp / prefix, caseTemp / (prefix + "-AAAAAA"),
                                           caseTemp / (prefix + "-zzzzzz")};
                std::vector<std::string> before;
                for (const fs::path& path : theirs) {
                    ASSERT_TRUE(test::PutTheirs(what, path)) << path;
                    before.push_back(test::EntryRecord(path));
                }
                ScopedVariable tempGiven("TMPDIR", caseTemp.string());
                ScopedVariable homeGiven("HOME", caseHome.string());
                ScopedVariable runtimeGiven("XDG_RUNTIME_DIR",
                                            sharedRuntime ? std::optional(shared.string()) : std::nullopt);

                SingleCopy first;
                ASSERT_STREQ(ClaimName(first.ClaimFor(Program())), "first");
                EXPECT_STREQ(ClaimName(LaterClaim(Program())), "second");
                const fs::path folder = SocketPath().parent_path();
                EXPECT_EQ(LinkPath().parent_path(), folder);
                EXPECT_TRUE(IsSocketOf(SocketPath(), ::geteuid()));
                if (longHome) {
                    EXPECT_EQ(OwnTempFolders(caseTemp), std::vector<fs::path>{folder});
                    EXPECT_TRUE(fs::is_empty(caseHome));
                } else {
                    EXPECT_EQ(folder, caseHome / ".local" / "state" / "vorkand");
                }
                for (std::size_t i = 0; i < std::size(theirs); ++i) {
                    EXPECT_EQ(test::EntryRecord(theirs[i]), before[i]) << theirs[i];
                }
                EXPECT_TRUE(fs::is_empty(shared));
            }
        }
    }
}

// Both sockets lie in the folder that one rule gives, whatever the runtime
// folder is: that folder when it is the user's alone and a socket's path
// in it is short enough; else the user's folder in the home folder, or,
// when the home folder's path is too long, the user's folder in the
// temporary folder.
TEST_F(SocketFolderTest, BothSocketsLieInTheFolderOneRuleGives) {
    struct Row {
        const char* what;
        std::function<std::optional<std::string>()> runtime;
        bool used;
    };
    const auto folder = [this](const std::string& name, unsigned mode) {
        return [this, name, mode] { return std::optional(MakeRuntimeFolder(name, mode).string()); };
    };
    const Row rows[] = {
        {"not set", [] { return std::optional<std::string>(); }, false},
        {"empty", [] { return std::optional<std::string>(""); }, false},
        {"a relative path", [] { return std::optional<std::string>("run"); }, false},
        {"missing", [this] { return std::optional((dir / "missing").string()); }, false},
        {"the user's, shared with others", folder("shared", 01777), false},
        {"the user's alone, too long a path for a socket", folder(std::string(90, 'r'), 0700), false},
        {"the user's alone", folder("own", 0700), true},
    };
    const fs::path longHome = MakeLongHome(dir / "long");
    for (const bool homeTooLong : {false, true}) {
        ScopedVariable homeGiven("HOME", (homeTooLong ? longHome : home).string());
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (homeTooLong ? ", a long home" : ", a short home"));
            const std::optional<std::string> runtime = row.runtime();
            ScopedVariable runtimeGiven("XDG_RUNTIME_DIR", runtime);
            const fs::path socketFolder = SocketPath().parent_path();
            EXPECT_EQ(LinkPath().parent_path(), socketFolder);
            if (row.used) {
                EXPECT_EQ(socketFolder, fs::path(*runtime));
            } else if (homeTooLong) {
                EXPECT_EQ(OwnTempFolders(temp), std::vector<fs::path>{socketFolder});
            } else {
                EXPECT_EQ(socketFolder, Fallback());
            }
            EXPECT_LT(SocketPath().string().size(), sizeof(sockaddr_un{}.sun_path));
        }
    }
    EXPECT_TRUE(fs::is_empty(longHome));
}

// When the home folder's path leaves no room for a socket, the user's
// folder in the temporary folder is found again (the first by name of
// those of the user's alone) or made for the user alone; nothing is made
// in the home folder. When the temporary folder's path is too long as
// well, the folder lies in /tmp.
TEST_F(SocketFolderTest, ATooLongHomeGivesAFolderOfTheUsersInTheTemporaryFolder) {
    const fs::path longHome = MakeLongHome(dir / "long");
    ScopedVariable homeGiven("HOME", longHome.string());
    const fs::path made = SocketPath().parent_path();
    EXPECT_EQ(OwnTempFolders(temp), std::vector<fs::path>{made});
    EXPECT_EQ(SocketPath().parent_path(), made);
    EXPECT_TRUE(fs::is_empty(longHome));

    // Of several, the first by name of those of the user's alone.
    const std::string prefix = "vorkand-" + std::to_string(::geteuid()) + "-";
    const fs::path other = MakeTempFolder(dir / "tmp2");
    const fs::path open = other / (prefix + "aaaaaa");
    fs::create_directory(open);
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
    for (const char* name : {"cccccc", "bbbbbb"}) {
        const fs::path own = other / (prefix + name);
        fs::create_directory(own);
        ASSERT_EQ(::chmod(own.c_str(), 0700), 0);
    }
    {
        ScopedVariable tempGiven("TMPDIR", other.string());
        EXPECT_EQ(SocketPath().parent_path(), other / (prefix + "bbbbbb"));
        EXPECT_EQ(LinkPath().parent_path(), other / (prefix + "bbbbbb"));
    }
    EXPECT_EQ(OwnerOf(open).mode, 0755u);  // passed over, not changed

    // A temporary folder too long as well: /tmp.
    const fs::path longTemp = MakeTempFolder(dir / std::string(100, 't'));
    const std::vector<fs::path> ownBefore = OwnTempFolders("/tmp");
    {
        ScopedVariable tempGiven("TMPDIR", longTemp.string());
        const fs::path inTmp = SocketPath().parent_path();
        EXPECT_EQ(inTmp.parent_path(), fs::path("/tmp"));
        EXPECT_EQ(LinkPath().parent_path(), inTmp);
        EXPECT_LT(SocketPath().string().size(), sizeof(sockaddr_un{}.sun_path));
        EXPECT_TRUE(fs::is_empty(longTemp));
        if (std::find(ownBefore.begin(), ownBefore.end(), inTmp) == ownBefore.end()) fs::remove(inTmp);
    }
}

// Later starts that ask at once, a moment after they connected (three times
// as many as the cap have connected by then), all get their answer, however
// many: none is dropped before it had its say, and each request brings the
// copy forward.
TEST_F(SocketFolderTest, ABurstOfLaterStartsAllGetAnAnswer) {
    const fs::path runtime = MakeRuntimeFolder("run", 0700);
    ScopedVariable given("XDG_RUNTIME_DIR", runtime.string());
    SingleCopy first;
    ASSERT_STREQ(ClaimName(first.ClaimFor(Program())), "first");
    int forward = 0;
    QObject::connect(&first, &SingleCopy::ComeForward, &first, [&] { ++forward; });
    constexpr int kStarts = 200;
    test::ClientBurst burst(SocketPath().string(), kStarts, [](test::SocketClient& client, int) {
        std::string answer;
        return client.Send("forward\n") && client.ReadLine(answer) && answer == "ok";
    }, 3 * static_cast<int>(platform::kMaxHeldConnections));
    ASSERT_TRUE(test::WaitFor([&] { return burst.Finished(); }, 60000));
    EXPECT_TRUE(test::WaitFor([&] { return forward >= kStarts; })) << forward << " came forward";
    EXPECT_EQ(burst.Failures(), std::vector<std::string>{});
    EXPECT_EQ(forward, kStarts);
}

}  // namespace single_copy_test
}  // namespace vk
