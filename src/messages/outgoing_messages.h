// The outgoing message file MESS35<n>.DAT as the message editor keeps it:
// slots of 616 bytes after a 20-byte head, each with a live flag, twelve
// recipient flags, a length word and 600 shifted text bytes. The turn
// compiler sends every live slot. Every operation opens the file, works and
// closes it again.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "store/bytes.h"
#include "store/files.h"
#include "turns/message_text.h"

namespace vk {

inline constexpr std::size_t kOutgoingSlotSize = kOutgoingRecordSize;
inline constexpr std::size_t kOutgoingFirstSlot = 21;
inline constexpr std::size_t kOutgoingTextLength = 600;
inline constexpr int kOutgoingRecipients = 12;  // races 1..11, 12 the host
// The most messages a file holds: the count word's largest value, and few
// enough that the file stays within the read limit, so the turn compiler and
// the editor can read it still.
inline constexpr int kOutgoingMaxCount =
    static_cast<int>(std::min<std::size_t>(32767, OutgoingMessagesHeld(kDataFileReadLimit)));

// Recipient i (1..12) at [i - 1].
using Recipients = std::array<bool, kOutgoingRecipients>;

// "MESS35" + race + ".DAT".
std::string OutgoingMessageFileName(int race);
// Position (1-based) of slot k's first byte.
std::size_t OutgoingSlotPosition(int k);

// One message as the editor holds it.
struct EditedMessage {
    Recipients recipients{};
    std::string text;  // plain text, CR LF line breaks
    bool operator==(const EditedMessage&) const = default;
};

// The 600 stored bytes of an editor text: padded with blanks or cut to 600,
// converted to code page 437 when asked, every code raised by `shift`
// (at most 255).
Bytes StoredOutgoingText(std::string_view text, int shift, bool translateCodePage);
// An editor text from stored bytes: every code lowered by `shift` (0 when
// below 1), converted from code page 437 when asked.
std::string PlainOutgoingText(std::span<const std::uint8_t> stored, int shift, bool translateCodePage);

// Closes the gaps of a whole file's bytes: every live slot of 1..count, in
// order, moves down to the first free slot (copied first, then its old slot
// is marked "0"), and the count becomes the number of live slots, which is
// returned. A count below 1 leaves the bytes as they are and gives 0. With
// one deleted slot the bytes come out as the editor has always left them:
// the slots after it one lower, the old last slot marked "0" past the count.
int CompactOutgoingImage(Bytes& image);

class OutgoingMessageFile {
public:
    OutgoingMessageFile(std::filesystem::path path, int shift, bool translateCodePage)
        : path_(std::move(path)), shift_(shift), translate_(translateCodePage) {}

    const std::filesystem::path& path() const { return path_; }

    // Why the file cannot be read or is damaged (its count is below 0), one
    // line naming it; empty when it can be read, or when nothing stands at
    // its path. A count beyond the messages the file holds is no damage.
    std::string problem() const;
    // The number of messages as every reader takes it (OutgoingMessageCount);
    // 0 for a missing, empty, unreadable or damaged file.
    std::int16_t count() const;
    // Writes `count` at position 1 and `message` live into slot k (k >= 1).
    // When the count names slots the file does not hold (besides k), the
    // file is made whole in one rewrite: each such slot is written as the
    // empty message it reads as.
    bool write(std::int16_t count, int k, const EditedMessage& message) const;
    // Slot k; a slot that is not live, or whose bytes do not reach past its
    // position + 610, is an empty message. The stored length is clamped to 0..600.
    EditedMessage read(int k) const;
    // Marks slot k deleted and closes the gap, in one rewrite of the file
    // (a temporary file renamed into place) that also makes it whole; the
    // new count, or nothing when the file could not be read or written or
    // is damaged (it is then unchanged).
    std::optional<int> remove(int k) const;
    // Closes the gaps the same way without deleting anything.
    std::optional<int> compact() const;

private:
    std::optional<int> rewrite(int deleted) const;

    std::filesystem::path path_;
    int shift_ = 0;
    bool translate_ = false;
};

}  // namespace vk
