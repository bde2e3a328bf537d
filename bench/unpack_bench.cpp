// Unpacking a full result (999 ships, 500 planets, 500 starbases, 500
// messages, 50 combat recordings and every map object) against a plain copy
// of the same number of bytes into the same number of files: one made
// durable as the unpack makes its set (each file flushed to the disk, then
// the folder), and for reference one left to the system.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "store/files.h"
#include "support/result_writer.h"
#include "support/temp_dir.h"
#include "turns/unpack.h"

namespace {

namespace fs = std::filesystem;

// A result folder holding a full result under a spare name, linked to the
// name the unpacker looks for at the start of every round.
struct Folders {
    explicit Folders(int ships = 999) {
        vk::test::WriteFile(source(), vk::test::BuildResult(vk::test::FullResultSpec(ships)).bytes);
    }
    fs::path source() const { return results / "full.rst"; }
    fs::path result() const { return results / "PLAYER3.RST"; }
    void placeResult() const { fs::create_hard_link(source(), result()); }
    vk::UnpackOutcome unpack() const { return vk::UnpackRace(vk::UnpackRequest{results, work, 3, true}, {}); }

    vk::test::TempDir dir;
    fs::path results = dir.makeDir("results");
    fs::path work = dir.makeDir("work");
};

// state.range(0) ships; a small result must never take longer than a large one.
void BM_UnpackFullResult(benchmark::State& state) {
    const Folders f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.placeResult();
        const auto outcome = f.unpack();
        if (!outcome.ok()) state.SkipWithError(outcome.reason.c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(f.source())));
}
BENCHMARK(BM_UnpackFullResult)->ArgName("ships")->Arg(100)->Arg(999)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// How a plain copy leaves its files.
enum class Copy {
    OverPreviousFiles,  // written over the previous round's files, left to the system
    IntoNewFiles,       // written into new files, left to the system
    Durable,            // written into new files, each flushed to the disk, then the folder
};

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes `size` bytes of `source`, from `at` on (wrapping), into `path`.
bool CopyBytes(const fs::path& path, const vk::Bytes& source, std::size_t& at, std::size_t size, Copy copy) {
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    if (copy != Copy::OverPreviousFiles) fs::remove(path);
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) return false;
    bool ok = true;
    for (std::size_t left = size; ok && left > 0;) {
        const std::size_t from = at % source.size();
        const std::size_t n = std::min(left, source.size() - from);
        ok = WriteAll(fd, source.data() + from, n);
        left -= n;
        at += n;
    }
    if (ok && copy == Copy::Durable) ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool FlushFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Reads the result and writes that many bytes into as many files of the same
// sizes as one unpack writes, then removes the result.
void PlainCopy(benchmark::State& state, Copy copy) {
    const Folders f;
    f.placeResult();
    f.unpack();
    std::vector<std::size_t> sizes;
    std::size_t total = 0;
    for (const auto& [name, bytes] : vk::test::SnapshotFolder(f.work)) {
        sizes.push_back(bytes.size());
        total += bytes.size();
    }
    const fs::path copies = f.dir.makeDir("copies");
    for (auto _ : state) {
        f.placeResult();
        const auto source = vk::ReadWholeFile(f.result());
        std::size_t at = 0;
        bool ok = source.has_value();
        for (std::size_t i = 0; ok && i < sizes.size(); ++i)
            ok = CopyBytes(copies / ("copy" + std::to_string(i)), *source, at, sizes[i], copy);
        if (ok && copy == Copy::Durable) ok = FlushFolder(copies);
        if (!ok) state.SkipWithError("the copy failed");
        fs::remove(f.result());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(f.source())));
    state.counters["files"] = static_cast<double>(sizes.size());
    state.counters["bytes"] = static_cast<double>(total);
}

void BM_PlainCopyOverPreviousFiles(benchmark::State& state) { PlainCopy(state, Copy::OverPreviousFiles); }
BENCHMARK(BM_PlainCopyOverPreviousFiles)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_PlainCopyIntoNewFiles(benchmark::State& state) { PlainCopy(state, Copy::IntoNewFiles); }
BENCHMARK(BM_PlainCopyIntoNewFiles)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The baseline of the unpack: the same bytes made durable the same way.
void BM_DurableCopyIntoNewFiles(benchmark::State& state) { PlainCopy(state, Copy::Durable); }
BENCHMARK(BM_DurableCopyIntoNewFiles)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
