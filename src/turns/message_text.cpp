/*
 * Converts message texts between shifted and plain codes, wraps them into the sending form, and
 * reads outgoing messages from a file image held in memory. Wrapping unshifts first and shifts
 * last, because the wrap looks for plain blanks and CRs. Reading takes its count from
 * OutgoingMessageCount, which keeps the record offsets inside the file. GetInt16 and GetText take
 * 1-based positions, hence the + 1 on the 0-based offsets.
 */
#include "turns/message_text.h"

#include <algorithm>

#include "store/host_settings.h"

namespace vk {
namespace {

// Offsets from a message's first byte.
constexpr std::size_t kRecipientsOffset = 1;
constexpr std::size_t kLengthOffset = 13;
constexpr std::size_t kTextOffset = 15;
// 20 bytes stand before message 1, so its text ends at 20 + 15 + 600 = 635; the message already
// counts as readable at 632 bytes.
constexpr std::size_t kRecordEnd = 20 + kTextOffset + kMessageTextLength;  // message 1's last text byte
static_assert(OutgoingMessagesHeld(kRecordEnd) == 1 && OutgoingMessagesHeld(kRecordEnd - 1) == 0);
static_assert(OutgoingMessageReadable(632, 1) && !OutgoingMessageReadable(631, 1));
static_assert(OutgoingMessagesReadable(632) == 1 && OutgoingMessagesReadable(631) == 0);
static_assert(OutgoingMessagesReadable(OutgoingMessagePosition(3) + 611) == 3 &&
              OutgoingMessagesReadable(OutgoingMessagePosition(3) + 610) == 2);

int CountWord(std::span<const std::uint8_t> file) { return file.size() < 2 ? 0 : GetInt16(file, 1); }

std::string MapCodes(std::string_view text, int delta) {
    std::string out(text);
    for (char& c : out) {
        // The cast keeps codes above 127 positive where char is signed. A capped code does not
        // come back: 250 raised by 10 gives 255, which lowers to 245.
        const int code = std::clamp(static_cast<unsigned char>(c) + delta, 0, 255);
        c = static_cast<char>(code);
    }
    return out;
}

std::string_view DropLeadingBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// The word wrap: the column counts every character since the last break;
// a CR ends a line after its word, a blank at or past the width puts the
// break before its word.
std::string WrapWords(std::string_view text, int width) {
    std::string result;
    std::string word;
    int column = 1;
    for (const char c : text) {
        // A LF is dropped but still moves the column; the CR is left out here because its branch
        // below appends it.
        if (c != kCR && c != kLF) word += c;
        ++column;
        if (c != kCR && c != ' ') continue;
        if (c == kCR) {
            result += word;
            result += kCR;
            column = 1;
        } else if (column >= width) {
            // With width 10, "abcd efgh ijkl" reaches column 6 at its first blank and 11 at its
            // second, giving "abcd ", CR, "efgh ijkl".
            result += kCR;
            result += word;
            column = 1;
        } else {
            result += word;
        }
        word.clear();
    }
    return result + word;
}

}  // namespace

int MessageTextShift() { return HostMessageTextShift(); }

std::string ShiftMessageText(std::string_view text, int shift) { return MapCodes(text, shift); }
std::string UnshiftMessageText(std::string_view text, int shift) { return MapCodes(text, -shift); }

std::string WrapMessageText(std::string_view text, int width, int shift) {
    const std::string plain = UnshiftMessageText(text, shift);
    const std::string wrapped = WrapWords(DropLeadingBlanks(plain), width);
    return ShiftMessageText(PadText(wrapped, kMessageTextLength), shift);
}

void WrapMessageText(std::string& text, int width) { text = WrapMessageText(text, width, MessageTextShift()); }

int OutgoingMessageCount(std::span<const std::uint8_t> file) {
    const int count = CountWord(file);
    // A negative count has to leave before the cast below, which would turn it into a huge number
    // and so yield the readable count.
    if (count < 0) return count;
    const std::size_t readable = OutgoingMessagesReadable(file.size());
    return static_cast<int>(std::min(static_cast<std::size_t>(count), readable));
}

std::string OutgoingCountProblem(std::span<const std::uint8_t> file, const std::string& name) {
    const int count = CountWord(file);
    if (count >= 0) return {};
    // Short enough for one line of the compiler's log, whatever the race and numbers.
    const std::size_t held = OutgoingMessagesHeld(file.size());
    return name + " is damaged (count " + std::to_string(count) + ", holds " + std::to_string(held) + ")";
}

std::vector<OutgoingMessage> ReadOutgoingMessages(std::span<const std::uint8_t> file) {
    std::vector<OutgoingMessage> messages;
    const int count = OutgoingMessageCount(file);
    for (int k = 1; k <= count; ++k) {
        // The record's bytes, zeros past the end of the file.
        Bytes record(kOutgoingRecordSize, 0);
        // The start lies inside the file because the count was cut to readable messages. With 632
        // bytes, message 1 gets 612 of them and its last four stay 0.
        const auto held = file.subspan(OutgoingMessagePosition(k) - 1);
        std::copy_n(held.begin(), std::min(held.size(), record.size()), record.begin());
        OutgoingMessage m;
        m.live = record[0] == '1';
        for (std::size_t j = 0; j < m.recipients.size(); ++j) m.recipients[j] = record[kRecipientsOffset + j] == '1';
        m.lengthField = GetInt16(record, kLengthOffset + 1);
        m.text = GetText(record, kTextOffset + 1, kMessageTextLength);
        messages.push_back(std::move(m));
    }
    return messages;
}

}  // namespace vk
