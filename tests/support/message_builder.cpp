/*
 * Puts together message headers and whole message files byte by byte. IncomingMessageFile reserves
 * the count and the entry table first, then appends each text, shifted by ShiftedBytes, and fills
 * in its entry.
 */
#include "support/message_builder.h"

namespace vk::test {

std::string HostMessage(char kind, char sender, int object, std::string_view body, bool old) {
    // Padding in front and keeping the last three digits turns 7 into "0007" and then "007"; 1234
    // would become "234".
    std::string number = "000" + std::to_string(object);
    number = number.substr(number.size() - 3);
    return std::string("(") + (old ? 'o' : '-') + kind + sender + number + ")" + std::string(body);
}

Bytes ShiftedBytes(std::string_view plain, int shift) {
    Bytes out;
    out.reserve(plain.size());
    // The mask wraps the sum: code 250 with shift 10 gives 260 and is stored as 4.
    for (const char c : plain) out.push_back(static_cast<std::uint8_t>((static_cast<unsigned char>(c) + shift) & 0xFF));
    return out;
}

Bytes IncomingMessageFile(const std::vector<std::string>& texts, int shift) {
    const std::size_t count = texts.size();
    Bytes file(2 + 6 * count, 0);
    PutInt16(file, 1, static_cast<std::int32_t>(count));
    for (std::size_t k = 1; k <= count; ++k) {
        const Bytes text = ShiftedBytes(texts[k - 1], shift);
        // Positions count from 1, and the size must be read before the text is appended. With two
        // messages the table ends at byte 14, so the first text starts at 15.
        PutInt32(file, 6 * k - 3, static_cast<std::int32_t>(file.size() + 1));
        PutInt16(file, 6 * k + 1, static_cast<std::int32_t>(text.size()));
        file.insert(file.end(), text.begin(), text.end());
    }
    return file;
}

}  // namespace vk::test
