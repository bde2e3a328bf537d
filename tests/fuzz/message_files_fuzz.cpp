// Feeds arbitrary bytes to the readers of the two message files: as an
// incoming message file, every count, list and search must stay within the
// messages it holds; as an outgoing message file, closing the gaps must keep
// every live slot and be done after one pass.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "messages/message_directory.h"
#include "messages/outgoing_messages.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// Counts above 255 are folded below 256: a larger count only repeats the
// work on entries past the end of the file.
vk::Bytes WithSmallCount(std::span<const std::uint8_t> input) {
    vk::Bytes file(input.begin(), input.end());
    if (file.size() >= 2 && vk::GetInt16(file, 1) > 255) vk::PutInt16(file, 1, vk::GetInt16(file, 1) & 255);
    return file;
}

void CheckIncoming(std::span<const std::uint8_t> input, int shift) {
    const vk::MessageDirectory d(WithSmallCount(input), shift);
    const auto counts = d.countCategories();
    int total = 0;
    for (int c = 1; c <= vk::kMessageCategoryCount; ++c) {
        total += counts[static_cast<std::size_t>(c)];
        Require(vk::BuildMessageList(d, c).size() == static_cast<std::size_t>(counts[static_cast<std::size_t>(c)]));
    }
    Require(total <= d.count());
    const vk::CategoryList list = vk::BuildCategoryList(counts);
    Require(list.lines.size() == list.lineCategories.size());
    for (int from = 0; from <= vk::kMessageCategoryCount + 1; ++from) {
        const int next = d.findNextCategoryMessage(from);
        const int previous = d.findPreviousCategoryMessage(from);
        Require(next == 0 || d.category(next) > from);
        Require(previous == 0 || (d.category(previous) > 0 && d.category(previous) < from));
    }
    for (int k = 0; k <= std::min(d.count(), 64) + 1; ++k) {
        const std::string text = d.text(k);
        Require(text.size() <= input.size());
        Require(vk::MessageDisplayText(text, true).find('\0') == std::string::npos);
        vk::ParseMessageHeader(text);
        Require(d.subject(k).size() <= text.size());
    }
}

void CheckOutgoing(std::span<const std::uint8_t> input) {
    vk::Bytes image(input.begin(), input.end());
    const int count = image.size() >= 2 ? vk::GetInt16(image, 1) : 0;
    int liveBefore = 0;
    for (int k = 1; k <= count; ++k) {
        const std::size_t p = vk::OutgoingSlotPosition(k);
        if (p <= image.size() && image[p - 1] == '1') ++liveBefore;
    }
    const int live = vk::CompactOutgoingImage(image);
    Require(live == liveBefore);
    Require(image.size() >= input.size());
    if (count < 1) {
        Require(image == vk::Bytes(input.begin(), input.end()));
        return;
    }
    const vk::Bytes once = image;
    Require(vk::CompactOutgoingImage(image) == live);
    Require(image == once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    CheckIncoming(input, 13);
    CheckIncoming(input, size > 0 ? data[0] : 0);
    CheckOutgoing(input);
    return 0;
}
