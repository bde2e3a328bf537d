#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>

#include "store/files.h"
#include "store/folder_lock.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kKinds[] = {"test", "home"};

// The start time of process `pid` in clock ticks since the system started
// (the 22nd field of /proc/<pid>/stat); none when it cannot be read.
std::optional<unsigned long long> StartTimeOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    // The command name in parentheses may hold blanks and parentheses.
    const auto nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    // The fields after the name start with the third, the state.
    for (int number = 3; number < 22; ++number) fields >> field;
    unsigned long long start = 0;
    if (!(fields >> start)) return std::nullopt;
    return start;
}

// Numbers in test folders' names are written in base 36 (digits and
// lower-case letters): the names stay short, as the sockets that tests make
// below them need.
constexpr int kNameBase = 36;

std::string NameNumber(unsigned long long value) {
    std::array<char, 16> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value, kNameBase).ptr;
    return std::string(text.data(), end);
}

// A number at the front of `text`, which it leaves after the dash that
// follows; none when there is no such number.
std::optional<unsigned long long> TakeNumber(std::string_view& text) {
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, kNameBase);
    if (error != std::errc() || end == text.data() || end == text.data() + text.size() || *end != '-') {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    return value;
}

// The process that made a test folder, as its name tells it.
struct Maker {
    pid_t pid;
    unsigned long long start;
};

// The maker of the test folder named `name`; none for a name that is not a
// test folder's.
std::optional<Maker> MakerOf(std::string_view name) {
    constexpr std::string_view kStem = "vorkand-";
    if (!name.starts_with(kStem)) return std::nullopt;
    name.remove_prefix(kStem.size());
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds), [&](std::string_view k) {
        return name.starts_with(k) && name.substr(k.size()).starts_with('-');
    });
    if (kind == std::end(kKinds)) return std::nullopt;
    name.remove_prefix(kind->size() + 1);
    const auto pid = TakeNumber(name);
    const auto start = TakeNumber(name);
    if (!pid || !start || *pid == 0 || *pid > static_cast<unsigned long long>(INT32_MAX) || name.empty()) {
        return std::nullopt;
    }
    return Maker{static_cast<pid_t>(*pid), *start};
}

// True unless the process that made a folder surely runs no more: its id is
// free, or the process with its id now started at another time.
bool MayStillRun(const Maker& maker) {
    if (maker.start != 0) {
        if (const auto start = StartTimeOf(maker.pid)) return *start == maker.start;
    }
    return !(::kill(maker.pid, 0) == -1 && errno == ESRCH);
}

// True for a folder itself (not a link to one) of this user's.
bool IsOwnFolder(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

}  // namespace

std::string TestFolderPrefix(std::string_view kind) { return TestFolderPrefix(kind, ::getpid()); }

std::string TestFolderPrefix(std::string_view kind, int pid) {
    return "vorkand-" + std::string(kind) + "-" + NameNumber(static_cast<unsigned long long>(pid)) + "-" +
           NameNumber(StartTimeOf(pid).value_or(0)) + "-";
}

std::vector<std::string> RemoveFoldersOfEndedTests(const fs::path& temp) {
    std::vector<std::string> removed;
    std::error_code error;
    for (fs::directory_iterator entry(temp, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::optional<Maker> maker = MakerOf(name);
        if (!maker || MayStillRun(*maker) || !IsOwnFolder(entry->path())) continue;
        std::error_code removeError;
        fs::remove_all(entry->path(), removeError);
        if (!removeError) removed.push_back(name);
    }
    std::sort(removed.begin(), removed.end());
    return removed;
}

fs::path MakeTestFolder(std::string_view kind) {
    const fs::path temp = fs::temp_directory_path();
    static std::once_flag cleared;
    std::call_once(cleared, [&] { RemoveFoldersOfEndedTests(temp); });
    // The process's id and start tell its folders from any other's: a
    // count tells its own apart.
    static std::atomic<unsigned long long> made{0};
    const std::string prefix = TestFolderPrefix(kind);
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = temp / (prefix + NameNumber(++made));
        if (fs::create_directory(candidate)) return candidate;
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::TempDir() : path_(MakeTestFolder("test")) {}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::makeDir(std::string_view name) const {
    auto p = path_ / std::string(name);
    std::filesystem::create_directories(p);
    return p;
}

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(out) << "cannot write " << path;
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
    WriteFile(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Bytes ReadFile(const std::filesystem::path& path) {
    return ReadWholeFile(path).value_or(Bytes{});
}

std::vector<std::string> FolderFileNames(const std::filesystem::path& folder, const std::vector<std::string>& skipped) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().lexically_relative(folder).generic_string();
        if (it->is_directory(error) && std::find(skipped.begin(), skipped.end(), name) != skipped.end())
            it.disable_recursion_pending();
        else if (it->is_regular_file(error) && it->path().filename() != kFolderLockFileName)
            names.push_back(std::move(name));
    }
    return names;
}

std::map<std::string, Bytes> SnapshotFolder(const std::filesystem::path& folder,
                                            const std::vector<std::string>& skipped) {
    std::map<std::string, Bytes> files;
    for (const std::string& name : FolderFileNames(folder, skipped)) files[name] = ReadFile(folder / name);
    return files;
}

bool FileHolds(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::error_code error;
    if (std::filesystem::file_size(path, error) != bytes.size() || error) return false;
    std::ifstream in(path, std::ios::binary);
    std::array<char, 1 << 15> chunk;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t want = std::min(chunk.size(), bytes.size() - at);
        if (!in.read(chunk.data(), static_cast<std::streamsize>(want))) return false;
        if (std::memcmp(chunk.data(), bytes.data() + at, want) != 0) return false;
        at += want;
    }
    return true;
}

std::vector<std::string> ChangedFiles(const std::map<std::string, Bytes>& before,
                                      const std::map<std::string, Bytes>& after) {
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : before) {
        const auto now = after.find(name);
        if (now == after.end() || now->second != bytes) changed.push_back(name);
    }
    for (const auto& [name, bytes] : after)
        if (!before.contains(name)) changed.push_back(name);
    std::sort(changed.begin(), changed.end());
    return changed;
}

}  // namespace vk::test
