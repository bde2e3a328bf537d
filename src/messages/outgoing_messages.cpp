/*
 * Keeps a race's outgoing messages in a file of a count word and fixed-size slots, and converts
 * their text between plain and stored form. Writing goes straight into the slot when the file then
 * holds all the messages its count names; otherwise the whole image is completed in memory and
 * replaced in one rewrite. Deleting and compacting share one path: complete the image, mark the
 * slot, close the gaps, write it back. The class keeps no file contents between calls, so a slot
 * number is good only until a removal or compaction moves the slots.
 */
#include "messages/outgoing_messages.h"

#include <algorithm>

#include "store/config.h"
#include "store/files.h"

namespace vk {
namespace {

// The flags are the characters "1" and "0", not the numbers. Compaction and reading take a slot as
// live only on an exact "1".
constexpr std::uint8_t kLive = '1';
constexpr std::uint8_t kDeleted = '0';
// Offsets from a slot's first byte: 1 flag and 12 recipients make 13, the length word 2 more, then
// 600 text bytes, 615 in all. The Bytes helpers count from 1, so they are given offset + 1.
constexpr std::size_t kRecipientsOffset = 1;
constexpr std::size_t kLengthOffset = 13;
constexpr std::size_t kTextOffset = 15;
constexpr std::size_t kWrittenSlotBytes = kTextOffset + kOutgoingTextLength;  // the unused last byte stays
static_assert(OutgoingMessagePosition(1) == kOutgoingFirstSlot && OutgoingMessagePosition(2) == 21 + kOutgoingSlotSize);

// A negative stored length becomes 0 here; cast directly to size_t it would turn into a huge
// count.
std::size_t ClampedLength(std::int16_t stored) {
    return static_cast<std::size_t>(std::clamp<int>(stored, 0, static_cast<int>(kOutgoingTextLength)));
}

std::uint8_t ByteAt(const Bytes& image, std::size_t pos) { return pos <= image.size() ? image[pos - 1] : 0; }

// Copies `length` bytes from `from` to `to` (1-based), reading zeros past the
// end and growing the image where the copy lands past it.
void CopyBytes(Bytes& image, std::size_t from, std::size_t to, std::size_t length) {
    if (to + length - 1 > image.size()) image.resize(to + length - 1, 0);
    // A forward copy is enough: slots start 616 bytes apart and at most 615 bytes are moved, so
    // source and target do not overlap.
    for (std::size_t i = 0; i < length; ++i) image[to - 1 + i] = ByteAt(image, from + i);
}

// Moves live slot k into slot `target`: its flag, recipients, length word
// and as many text bytes as the (clamped) length says; then marks slot k.
void MoveSlot(Bytes& image, int k, int target) {
    const std::size_t from = OutgoingSlotPosition(k);
    const std::size_t to = OutgoingSlotPosition(target);
    // The low byte comes first: 600 is stored as 88, 2 and read as 88 + 2 * 256.
    const std::int16_t length = static_cast<std::int16_t>(ByteAt(image, from + kLengthOffset) |
                                                          (ByteAt(image, from + kLengthOffset + 1) << 8));
    CopyBytes(image, from, to, kTextOffset + ClampedLength(length));
    // The caller passes a live slot, so its flag byte lies inside the image. It is marked last,
    // since the copy has to carry the "1" along.
    image[from - 1] = kDeleted;
}

Bytes SlotBytes(const EditedMessage& message, int shift, bool translate) {
    Bytes slot(kWrittenSlotBytes, 0);
    slot[0] = kLive;
    for (int i = 0; i < kOutgoingRecipients; ++i) {
        slot[kRecipientsOffset + static_cast<std::size_t>(i)] = message.recipients[static_cast<std::size_t>(i)] ? '1' : '0';
    }
    // The text is padded to its full field, so the length word is 600 even for a short or empty
    // message.
    PutInt16(slot, kLengthOffset + 1, static_cast<std::int32_t>(kOutgoingTextLength));
    const Bytes text = StoredOutgoingText(message.text, shift, translate);
    std::copy(text.begin(), text.end(), slot.begin() + static_cast<std::ptrdiff_t>(kTextOffset));
    return slot;
}

// Whether writing slot k leaves every slot of 1..count whole in a file of
// `size` bytes: every other slot is whole already.
bool WholeAfterWriting(std::int64_t size, int count, int k) {
    const std::size_t held = OutgoingMessagesHeld(static_cast<std::uintmax_t>(std::max<std::int64_t>(size, 0)));
    // With count 5 and 4 messages held, writing slot 5 completes the file, but writing slot 3
    // would still leave slot 5 lacking.
    return held >= static_cast<std::size_t>(std::max(count, 0)) ||
           (k == count && held + 1 >= static_cast<std::size_t>(count));
}

// Gives every slot of 1..count that cannot be read the empty message it
// reads as, and the last slot the text bytes it lacks (zeros, as they read),
// so the image holds every message its count names.
void MakeWhole(Bytes& image, int count, const Bytes& emptySlot) {
    if (count < 1) return;
    image.reserve(OutgoingSlotPosition(count) - 1 + kWrittenSlotBytes);
    for (int k = 1; k <= count; ++k) {
        // The image grows during the loop, so each slot is tested against the size its
        // predecessors left. A slot that is partly there but not readable is replaced whole. The
        // empty message is written as live, so a later compaction keeps and counts it.
        if (OutgoingMessageReadable(image.size(), k)) continue;
        const std::size_t from = OutgoingSlotPosition(k) - 1;
        image.resize(std::max(image.size(), from + emptySlot.size()), 0);
        std::copy(emptySlot.begin(), emptySlot.end(), image.begin() + static_cast<std::ptrdiff_t>(from));
    }
    // A slot can be readable while its last few text bytes are absent; this fills them for the
    // final slot.
    image.resize(std::max(image.size(), OutgoingSlotPosition(count) - 1 + kWrittenSlotBytes), 0);
}

}  // namespace

std::string OutgoingMessageFileName(int race) { return "MESS35" + std::to_string(race) + ".DAT"; }

std::size_t OutgoingSlotPosition(int k) { return OutgoingMessagePosition(k); }

// Padding comes first, then the code page, then the shift, so the padding blanks are shifted too.
// With a shift of 10, code 65 becomes 75, but 250 is held at 255 and reads back as 245.
// PlainOutgoingText undoes the steps in reverse order.
Bytes StoredOutgoingText(std::string_view text, int shift, bool translateCodePage) {
    std::string plain = PadText(text, kOutgoingTextLength);
    if (translateCodePage) AnsiToOemText(plain);
    Bytes stored(plain.size());
    std::transform(plain.begin(), plain.end(), stored.begin(), [shift](char c) {
        return static_cast<std::uint8_t>(std::min(static_cast<unsigned char>(c) + shift, 255));
    });
    return stored;
}

std::string PlainOutgoingText(std::span<const std::uint8_t> stored, int shift, bool translateCodePage) {
    std::string plain(stored.size(), '\0');
    std::transform(stored.begin(), stored.end(), plain.begin(),
                   [shift](std::uint8_t b) { return static_cast<char>(std::max(b - shift, 0)); });
    if (translateCodePage) OemToAnsiText(plain);
    return plain;
}

// `live` counts the slots kept so far and is also the next target, so it never passes k and no
// unvisited slot is overwritten. With flags 1, 0, 1 slot 3 moves to slot 2 and the count becomes
// 2. The image is not shortened.
int CompactOutgoingImage(Bytes& image) {
    const int count = image.size() >= 2 ? GetInt16(image, 1) : 0;
    if (count < 1) return 0;
    int live = 0;
    for (int k = 1; k <= count; ++k) {
        if (ByteAt(image, OutgoingSlotPosition(k)) != kLive) continue;  // a gap, whatever its mark
        ++live;
        // A slot already in place must be skipped: moved onto itself, it would end up marked
        // deleted.
        if (live < k) MoveSlot(image, k, live);
    }
    PutInt16(image, 1, live);
    return live;
}

std::string OutgoingMessageFile::problem() const {
    const FileRead read = ReadFileChecked(path_, kDataFileReadLimit);
    if (!read.bytes) return read.problem();
    return OutgoingCountProblem(*read.bytes, path_.filename().string());
}

std::int16_t OutgoingMessageFile::count() const {
    const FileRead read = ReadFileChecked(path_, kDataFileReadLimit);
    return read.bytes ? static_cast<std::int16_t>(std::max(OutgoingMessageCount(*read.bytes), 0)) : 0;
}

bool OutgoingMessageFile::write(std::int16_t count, int k, const EditedMessage& message) const {
    if (k < 1) return false;
    const Bytes slot = SlotBytes(message, shift_, translate_);
    {
        // The inner scope ends this file object's life before the rewrite below replaces the file
        // at the same path.
        RandomAccessFile file;
        if (!file.open(path_, true)) return false;
        if (WholeAfterWriting(file.size(), count, k)) {
            const bool counted = file.writeInt16(1, count);
            // The slot is written even if the count was not, but success needs both.
            return file.write(OutgoingSlotPosition(k), slot) && counted;
        }
    }
    // The count names messages the file does not hold: the write makes it
    // whole, in one rewrite.
    FileRead current = ReadFileChecked(path_, kDataFileReadLimit);
    if (!current.bytes || !OutgoingCountProblem(*current.bytes, path_.filename().string()).empty()) return false;
    Bytes image = std::move(*current.bytes);
    MakeWhole(image, count, SlotBytes(EditedMessage{}, shift_, translate_));
    // Slot k may lie above `count`, where MakeWhole adds nothing, so the image is grown before the
    // copy. This also gives an empty file room for its count word.
    image.resize(std::max(image.size(), OutgoingSlotPosition(k) - 1 + slot.size()), 0);
    PutInt16(image, 1, count);
    std::copy(slot.begin(), slot.end(), image.begin() + static_cast<std::ptrdiff_t>(OutgoingSlotPosition(k) - 1));
    return WriteFileAtomic(path_, image);
}

EditedMessage OutgoingMessageFile::read(int k) const {
    EditedMessage message;
    if (k < 1) return message;
    RandomAccessFile file;
    const std::size_t p = OutgoingSlotPosition(k);
    if (!file.openForReading(path_) || !OutgoingMessageReadable(static_cast<std::uintmax_t>(file.size()), k)) {
        return message;
    }
    const Bytes head = file.read(p, kTextOffset);
    if (head[0] != kLive) return message;
    for (std::size_t i = 0; i < message.recipients.size(); ++i) message.recipients[i] = head[kRecipientsOffset + i] == '1';
    const std::size_t length = ClampedLength(GetInt16(head, kLengthOffset + 1));
    // The padding is not trimmed: a message stored by write() comes back with its blanks up to 600
    // characters.
    message.text = PlainOutgoingText(file.read(p + kTextOffset, length), shift_, translate_);
    return message;
}

std::optional<int> OutgoingMessageFile::remove(int k) const { return rewrite(k); }

std::optional<int> OutgoingMessageFile::compact() const { return rewrite(0); }

// `deleted` outside 1..count marks no slot, so compact() passes 0 and remove() with such a number
// merely closes gaps. A missing file, or one without messages, gives 0 and is not written.
std::optional<int> OutgoingMessageFile::rewrite(int deleted) const {
    FileRead current = ReadFileChecked(path_, kDataFileReadLimit);
    if (current.missing) return 0;
    if (!current.bytes || !OutgoingCountProblem(*current.bytes, path_.filename().string()).empty()) return std::nullopt;
    Bytes image = std::move(*current.bytes);
    const int count = OutgoingMessageCount(image);
    if (count < 1) return 0;
    // CompactOutgoingImage takes its count from the image, so the count used here is put there
    // first.
    PutInt16(image, 1, count);
    // This must come before the deletion mark: a slot filled in afterwards would be live again.
    MakeWhole(image, count, SlotBytes(EditedMessage{}, shift_, translate_));
    if (deleted >= 1 && deleted <= count) {
        const std::size_t p = OutgoingSlotPosition(deleted);
        if (p > image.size()) image.resize(p, 0);
        image[p - 1] = kDeleted;
    }
    const int live = CompactOutgoingImage(image);
    if (!MayWriteFile(path_) || !WriteFileAtomic(path_, image)) return std::nullopt;
    return live;
}

}  // namespace vk
