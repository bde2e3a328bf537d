// Feeds arbitrary bytes to the result file reader and plans an unpack of
// whatever it accepts. Every extent the reader hands out must lie inside the
// file; the seed corpus holds small results built by the test result writer.
#include <cstdint>
#include <cstdlib>

#include "turns/result_file.h"
#include "turns/unpack.h"

namespace {

std::uint64_t Touch(const vk::ResultFile& file, vk::Extent extent) {
    if (extent.offset > file.size() || extent.length > file.size() - extent.offset) std::abort();
    std::uint64_t sum = 0;
    for (const std::uint8_t b : file.bytes(extent)) sum += b;
    return sum;
}

std::uint64_t TouchAll(const vk::ResultFile& f) {
    std::uint64_t sum = 0;
    for (const vk::RecordRun* run : {&f.ships, &f.contacts, &f.planets, &f.starbases, &f.combat}) {
        if (run->count < 0 || run->records.length != static_cast<std::size_t>(run->count) * run->recordSize) std::abort();
        sum += Touch(f, run->records);
    }
    for (const vk::Extent& text : f.messages) sum += Touch(f, text);
    sum += Touch(f, f.shipPositions);
    if (f.kore) {
        for (const vk::Extent e : {f.kore->minefields, f.kore->ionStorms, f.kore->explosions, f.kore->raceNames,
                                   f.kore->ufos, f.kore->extraContacts}) {
            sum += Touch(f, e);
        }
    }
    if (f.skore) sum += Touch(f, f.skore->ufos);
    if (f.leech) sum += Touch(f, *f.leech);
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vk::ResultRead read = vk::ParseResultFile(vk::Bytes(data, data + size));
    volatile std::uint64_t sink = TouchAll(read.file);
    (void)sink;

    vk::UnpackPlanInput input;
    input.result = &read;
    input.race = 3;
    input.previousFrom = [](std::string_view, std::size_t from) { return from < 7 ? vk::Bytes(7 - from, 1) : vk::Bytes{}; };
    const vk::UnpackPlan plan = vk::PlanUnpack(input);
    // A refused plan writes nothing; an accepted one writes its files.
    if (plan.failure ? !plan.files.empty() : plan.files.empty()) std::abort();
    for (const vk::UnpackFile& file : plan.files) sink = sink + static_cast<std::uint64_t>(file.byteSum());
    return 0;
}
