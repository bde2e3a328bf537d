// Runs a fuzz target without libFuzzer: each file of the folders or files
// named on the command line is fed to it once; with no arguments, a fixed
// series of pseudo-random inputs is fed instead.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void RunFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(data.data(), data.size());
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file()) { RunFile(e.path()); ++runs; }
        } else {
            RunFile(p);
            ++runs;
        }
    }
    if (argc == 1) {
        std::mt19937 gen(12345);
        for (int i = 0; i < 2000; ++i, ++runs) {
            std::vector<std::uint8_t> data(gen() % 4096);
            for (auto& b : data) b = static_cast<std::uint8_t>(gen());
            LLVMFuzzerTestOneInput(data.data(), data.size());
        }
    }
    std::printf("%d inputs replayed\n", runs);
    return 0;
}
