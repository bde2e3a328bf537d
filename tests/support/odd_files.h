// Odd things put in place of a file for tests of the file edges: a folder, a
// FIFO, a dangling link, a huge sparse file, an empty file and a file the
// program may not read; a snapshot of a folder tree that can hold them; and
// the user such tests run as, for whom file permissions count.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <thread>

namespace vk::test {

enum class Odd { Folder, Fifo, DanglingLink, HugeSparse, Empty, Unreadable };

// The odd things that are odd for every user.
inline constexpr Odd kOdds[] = {Odd::Folder, Odd::Fifo, Odd::DanglingLink, Odd::HugeSparse, Odd::Empty};
// The same and a file without read permission (see RunAsTestUser).
inline constexpr Odd kOddsAndUnreadable[] = {Odd::Folder,     Odd::Fifo,  Odd::DanglingLink,
                                             Odd::HugeSparse, Odd::Empty, Odd::Unreadable};

const char* OddName(Odd odd);

// Replaces whatever stands at `path` by the odd thing (the folder is not
// empty; the sparse file is 3 GiB of nothing; the unreadable file keeps what
// stood there, or gets a few bytes, and loses every permission). False when
// it cannot be made.
bool PutOdd(const std::filesystem::path& path, Odd odd);

// Replaces whatever stands at `path` by a sparse file of `size` bytes (just
// over a read limit, say); false when it cannot be made.
bool PutSparseFile(const std::filesystem::path& path, std::uintmax_t size);
// Replaces whatever stands at `path` by a link to the device /dev/zero,
// which never ends; false when it cannot be made.
bool PutDeviceLink(const std::filesystem::path& path);

// While one lives, whoever opens the FIFO at `path` for reading is counted
// and let go at once (a writer opens it and closes it again, so the open
// returns and the read finds the end): code that must never open the FIFO
// fails its test instead of hanging it for good.
class FifoReaderWatch {
public:
    explicit FifoReaderWatch(std::filesystem::path path);
    ~FifoReaderWatch();
    FifoReaderWatch(const FifoReaderWatch&) = delete;
    FifoReaderWatch& operator=(const FifoReaderWatch&) = delete;
    int readersSeen() const { return seen_; }

private:
    std::atomic<int> seen_{0};
    std::jthread watcher_;
};

// --- a user for whom permissions count ------------------------------------------

// The user the code under test runs as when permissions matter: the tests'
// own user, or, when the tests run as root (who may read anything), the
// unprivileged user 65534.
inline constexpr unsigned kNobody = 65534;
bool TestsRunAsRoot();

// Hands every entry below `root` (and `root` itself) to the test user,
// except files without any permission, which stay with their owner: so that
// only those files' permissions stand in the way of that user.
void HandToTestUser(const std::filesystem::path& root);

// Runs `body` as the test user: right here when the tests do not run as
// root, else in a forked child that gave up root first; failures in the child
// fail the calling test. Skips the test when root cannot be given up.
void RunAsTestUser(const std::function<void()>& body);

// Runs `body` once the odd form stands where it was put: for a file without
// read permission as the test user (the tree below `root` handed to that
// user first), right here otherwise.
void RunWithOddForm(Odd odd, const std::filesystem::path& root, const std::function<void()>& body);

// Everything below `folder`, links not followed: regular files with their
// bytes, anything else (and files too large to read here) by kind and size.
// The folder locks the program leaves (empty files) are not among them.
std::map<std::string, std::string> SnapshotEntries(const std::filesystem::path& folder);

// The table run over the odd forms of one file: for each form the file is
// put back as it stood at the call, then the odd thing is put at `file` and
// `run` runs (for a file without read permission as the test user, the tree
// below `root` handed to that user first); afterwards every entry below
// `root` must be as it was before `run`. `run` checks what was said; the
// form is named in front of its failures. The file stands as it was at the
// end.
void ForEachOddForm(const std::filesystem::path& root, const std::filesystem::path& file, std::span<const Odd> odds,
                    const std::function<void(Odd)>& run);

}  // namespace vk::test
