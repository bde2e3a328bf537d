// The message reader's steps over a directory of 5,000 messages (about 2 MB):
// counting the categories, listing one, and stepping through the messages
// one by one, by category and by number. Every step reads the whole file
// once, as the reader does; reading the file alone is the reference.
#include <benchmark/benchmark.h>

#include "messages/message_directory.h"
#include "messages/message_view.h"
#include "store/files.h"
#include "support/message_builder.h"
#include "support/temp_dir.h"

namespace {

constexpr int kShift = 13;
constexpr int kMessages = 5000;
constexpr int kRace = 3;
constexpr char kKinds[] = "rhfgcp9tmlxseiwdzynaq";

// Texts of 100 to 800 characters, 21 kinds in turn, lines ended by CR.
std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (int k = 1; k <= kMessages; ++k) {
        std::string body = "Subject line of message " + std::to_string(k) + "\r";
        const std::size_t length = 100 + static_cast<std::size_t>(k * 37 % 700);
        while (body.size() < length) body += "Some words of the host about the object.\r";
        body.resize(length);
        texts.push_back(vk::test::HostMessage(kKinds[k % 21], '1' + k % 9, k % 500, body));
    }
    return texts;
}

struct Folder {
    Folder() { vk::test::WriteFile(dir / vk::IncomingMessageFileName(kRace), vk::test::IncomingMessageFile(Texts(), kShift)); }
    vk::MessageDirectory read() const { return vk::MessageDirectory::Read(dir.path(), kRace, kShift); }
    vk::test::TempDir dir;
};

// What showing message k computes: the shown text, its header and its
// object's kind.
std::size_t Show(const vk::MessageDirectory& d, int k) {
    const std::string text = d.text(k);
    const vk::MessageHeader header = vk::ParseMessageHeader(text);
    return vk::MessageDisplayText(text, true).size() + static_cast<std::size_t>(header.objectNumber);
}

void BM_ReadFileOnly(benchmark::State& state) {
    const Folder f;
    for (auto _ : state) {
        auto bytes = vk::ReadWholeFile(vk::ResolveFile(f.dir.path(), vk::IncomingMessageFileName(kRace)),
                                       vk::kResultFileReadLimit);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadFileOnly)->Unit(benchmark::kMicrosecond);

// "refresh": the counts and the category list.
void BM_CountCategories(benchmark::State& state) {
    const Folder f;
    for (auto _ : state) {
        const auto list = vk::BuildCategoryList(f.read().countCategories());
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_CountCategories)->Unit(benchmark::kMicrosecond);

// Double click on a category: its message list.
void BM_ListCategory(benchmark::State& state) {
    const Folder f;
    for (auto _ : state) {
        const auto lines = vk::BuildMessageList(f.read(), 6);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ListCategory)->Unit(benchmark::kMicrosecond);

// "Next": the following message of the list is shown.
void BM_StepNextMessage(benchmark::State& state) {
    const Folder f;
    int k = 0;
    for (auto _ : state) {
        k = k % kMessages + 1;
        const vk::MessageDirectory d = f.read();
        benchmark::DoNotOptimize(Show(d, k));
    }
}
BENCHMARK(BM_StepNextMessage)->Unit(benchmark::kMicrosecond);

// "Next Sub" (and the scroll bar, which does the same for message k): the
// category of the message becomes current, its list is rebuilt, the message
// is shown.
void BM_StepNextCategory(benchmark::State& state) {
    const Folder f;
    int category = 0;
    for (auto _ : state) {
        const vk::MessageDirectory d = f.read();
        int k = d.findNextCategoryMessage(category);
        if (k == 0) k = d.findNextCategoryMessage(0);
        category = d.category(k);
        const auto lines = vk::BuildMessageList(d, category);
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(Show(d, k));
    }
}
BENCHMARK(BM_StepNextCategory)->Unit(benchmark::kMicrosecond);

}  // namespace

