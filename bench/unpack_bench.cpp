// Unpacking a full result (999 ships, 500 planets, 500 starbases, 500
// messages, 50 combat recordings and every map object) against a plain copy
// of the same number of bytes into the same number of files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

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

// Reads the result and writes that many bytes into as many files of the same
// sizes as one unpack writes, then removes the result. The files are either
// those of the previous round, written over as a copy over existing files
// does (what an unpack replaces: the previous turn's files), or new ones.
void PlainCopy(benchmark::State& state, bool overExistingFiles) {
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
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const fs::path path = copies / ("copy" + std::to_string(i));
            if (!overExistingFiles) fs::remove(path);
            std::FILE* file = std::fopen(path.c_str(), "wb");
            for (std::size_t left = sizes[i]; left > 0;) {
                const std::size_t from = at % source->size();
                const std::size_t n = std::min(left, source->size() - from);
                std::fwrite(source->data() + from, 1, n, file);
                left -= n;
                at += n;
            }
            std::fclose(file);
        }
        fs::remove(f.result());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(f.source())));
    state.counters["files"] = static_cast<double>(sizes.size());
    state.counters["bytes"] = static_cast<double>(total);
}

void BM_PlainCopyOverPreviousFiles(benchmark::State& state) { PlainCopy(state, true); }
BENCHMARK(BM_PlainCopyOverPreviousFiles)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_PlainCopyIntoNewFiles(benchmark::State& state) { PlainCopy(state, false); }
BENCHMARK(BM_PlainCopyIntoNewFiles)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
