// Feeds arbitrary bytes to the record-file readers: as given, and once more
// with the count word set to the number of records the bytes can hold, so
// that the record decoders see the input too. Any input must be either
// parsed or refused with a reason; re-encoding a parsed file gives back its
// bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "store/gen_record.h"
#include "store/record_file.h"

namespace {

using vk::RecordTraits;

template <class Record>
void Check(std::span<const std::uint8_t> input) {
    vk::RecordFileError error;
    const auto parsed = vk::ParseRecordFile<Record>(input, "fuzz", &error);
    if (!parsed) {
        if (error.message.empty()) std::abort();
        return;
    }
    if (!parsed->signature) return;
    const vk::Bytes rebuilt = vk::BuildRecordFile<Record>(parsed->records, *parsed->signature);
    if (rebuilt.size() > input.size() || !std::equal(rebuilt.begin(), rebuilt.end(), input.begin())) std::abort();
}

template <class Record>
void CheckBothWays(std::span<const std::uint8_t> input) {
    Check<Record>(input);
    if (input.size() < 2) return;
    vk::Bytes fitted(input.begin(), input.end());
    const auto count = std::min<std::size_t>((fitted.size() - 2) / RecordTraits<Record>::kSize,
                                             static_cast<std::size_t>(RecordTraits<Record>::kMaxCount));
    vk::PutInt16(fitted, 1, static_cast<std::int32_t>(count));
    Check<Record>(fitted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    CheckBothWays<vk::ShipRecord>(input);
    CheckBothWays<vk::PlanetRecord>(input);
    CheckBothWays<vk::StarbaseRecord>(input);
    (void)vk::ParseShipPositionFile(input);
    if (size >= vk::kGenRecordSize) {
        vk::Bytes out(vk::kGenRecordSize);
        vk::EncodeGen(vk::DecodeGen(input), out);
        out[128] = input[128];  // the one byte that belongs to no field
        if (!std::equal(out.begin(), out.end(), input.begin())) std::abort();
    }
    return 0;
}
