// Where the program's local sockets lie and what they take for their own:
// the single-copy socket and the race link use the runtime folder only when
// it is the user's alone (else the user's folder below the temporary
// folder), clear away only a socket of the user's that nobody answers, and
// take only a copy of the user's for a running copy.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/single_copy.h"
#include "shell/ui/race_link.h"
#include "support/odd_files.h"
#include "support/socket_clients.h"
#include "support/temp_dir.h"
#include "support/ui/window_helpers.h"
#include "support/user_sockets.h"

namespace vk {
namespace single_copy_test {

namespace fs = std::filesystem;
using platform::SingleCopy;

// Sets an environment variable while it lives; the old value, or none,
// comes back at the end.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct Owner {
    unsigned uid = 0;
    unsigned mode = 0;
};

Owner OwnerOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return {info.st_uid, info.st_mode & 07777u};
}

const char* ClaimName(SingleCopy::Claim claim) {
    switch (claim) {
        case SingleCopy::Claim::First: return "first";
        case SingleCopy::Claim::Second: return "second";
        case SingleCopy::Claim::Unguarded: return "unguarded";
    }
    return "?";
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
    static fs::path Program() { return fs::path("/nowhere/vorkand-program"); }
    // The user's own folder below the temporary folder.
    fs::path Fallback() const { return temp / ("vorkand-" + std::to_string(::geteuid())); }

    test::TempDir dir;
    fs::path temp = dir.makeDir("tmp");
    ScopedVariable tempVariable{"TMPDIR", temp.string()};
    ScopedVariable runtimeVariable{"XDG_RUNTIME_DIR", ""};
};

// A runtime folder that another user owns, or that others may enter, is
// neither used nor changed: both sockets go to the user's folder below the
// temporary folder.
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
        const QString link = RaceLink::PathIn(QString::fromStdString(runtime.string()), QString::fromStdString(temp.string()));
        EXPECT_EQ(fs::path(link.toStdString()), expected / "vorkand-VORKANDRACE");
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
        EXPECT_EQ(fs::path(RaceLink::PathIn(QString::fromStdString(runtime.string()), QString::fromStdString(temp.string()))
                               .toStdString()),
                  Fallback() / "vorkand-VORKANDRACE");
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

    // The later start waits for the first copy's answer, which comes from
    // this thread's events.
    std::atomic<bool> done = false;
    SingleCopy::Claim later = SingleCopy::Claim::Unguarded;
    std::thread start([&] {
        SingleCopy second;
        later = second.ClaimFor(Program());
        done = true;
    });
    const bool ended = test::WaitFor([&] { return done.load(); }, 30000);
    start.join();
    ASSERT_TRUE(ended);
    EXPECT_STREQ(ClaimName(later), "second");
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
