// Message texts in their stored and sent form (every code raised by a fixed
// shift), the word wrap that makes the 600-byte sending form, and the reading
// of the outgoing-message file MESS35<n>.DAT for the turn compiler.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/bytes.h"

namespace vk {

// The line breaks of message text as the files store it.
inline constexpr char kCR = '\r';
inline constexpr char kLF = '\n';

inline constexpr std::size_t kMessageTextLength = 600;
inline constexpr int kMessageWrapWidth = 39;
inline constexpr int kMessageRecipientCount = 12;  // 1..11 races, 12 the host
inline constexpr std::size_t kOutgoingRecordSize = 616;  // one message of MESS35<n>.DAT

// The shift of the program settings (host.message_text_shift).
int MessageTextShift();

// Raises every code by `shift`, capped at 255 / lowers it, floored at 0.
std::string ShiftMessageText(std::string_view text, int shift);
std::string UnshiftMessageText(std::string_view text, int shift);

// The sending form of a shifted text of any length: unshifted, leading blanks
// removed, word-wrapped at `width`, blank-padded or cut to 600, shifted again.
std::string WrapMessageText(std::string_view text, int width, int shift);
// The same in place, with the program's shift.
void WrapMessageText(std::string& text, int width);

// One message of the outgoing-message file, as the turn compiler needs it.
struct OutgoingMessage {
    bool live = false;                                       // live flag "1"
    std::array<bool, kMessageRecipientCount> recipients{};   // recipient j at [j - 1]
    std::int16_t lengthField = 0;
    std::string text;                                        // 600 characters, stored (shifted) form
};

// Position (1-based) of message k's first byte (its live flag) in MESS35<n>.DAT.
constexpr std::size_t OutgoingMessagePosition(int k) {
    return static_cast<std::size_t>(k - 1) * kOutgoingRecordSize + 21;
}

// Whether message k can be read from a MESS35<n>.DAT of `size` bytes: the
// file reaches past position P + 610 of its record. A message that cannot
// (one the count names whose bytes are not all there) is an empty message
// with no recipients; text bytes of a readable message that lie past the
// end read as 0.
constexpr bool OutgoingMessageReadable(std::uintmax_t size, int k) {
    return k >= 1 && size > OutgoingMessagePosition(k) + 610;
}

// How many messages of a MESS35<n>.DAT of `size` bytes can be read: message
// k can when the file reaches past position P + 610 of its record.
constexpr std::size_t OutgoingMessagesReadable(std::uintmax_t size) {
    constexpr std::size_t kBeforeFirst = 632 - kOutgoingRecordSize;  // message 1 needs 632 bytes
    return size < 632 ? 0 : static_cast<std::size_t>((size - kBeforeFirst) / kOutgoingRecordSize);
}

// The number of messages of MESS35<n>.DAT, as every reader of the file takes
// it: the count word at position 1 (0 for a file too short to hold one), cut
// to the messages the file holds readable. Messages a larger count names past
// the end of the file would be empty, so they are not counted: the editor and
// the turn compiler see the same messages, and the editor's next write of a
// message gives the file the count it reads. A count word below 0 comes back
// as it is: the file is damaged (OutgoingCountProblem).
int OutgoingMessageCount(std::span<const std::uint8_t> file);

// The messages of MESS35<n>.DAT that can be read (OutgoingMessageCount); none
// for a damaged file.
std::vector<OutgoingMessage> ReadOutgoingMessages(std::span<const std::uint8_t> file);

// How many messages a MESS35<n>.DAT of `size` bytes holds whole: those whose
// text ends within the file (a message's last, unused byte may be missing).
// The first text ends at byte 635, each further one 616 bytes on.
constexpr std::size_t OutgoingMessagesHeld(std::uintmax_t size) {
    constexpr std::size_t kBeforeFirst = 635 - kOutgoingRecordSize;
    return size < kBeforeFirst ? 0 : static_cast<std::size_t>((size - kBeforeFirst) / kOutgoingRecordSize);
}

// Why MESS35<n>.DAT (its bytes, `name` its file name) cannot be read at all:
// its count word is below 0 ("MESS353.DAT is damaged (count -1, holds 2)").
// Empty when it can (a count of 0, or a file too short for a count word,
// says none; a count beyond the messages the file holds counts those it holds).
std::string OutgoingCountProblem(std::span<const std::uint8_t> file, const std::string& name);

}  // namespace vk
