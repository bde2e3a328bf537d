// Builds incoming message files and host message texts for tests, written
// from the file layout alone: a count, one 6-byte entry per message (text
// position, text length) and the texts back to back, every code raised by
// the shift.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/bytes.h"

namespace vk::test {

// A host message: the 8-character header "(" + ("o" when old, else "-") +
// kind letter + sender character + three-digit object number + ")", then
// the body (CR line breaks, as the host writes them).
std::string HostMessage(char kind, char sender, int object, std::string_view body, bool old = false);

// Every code raised by `shift`, wrapping past 255 as the host stores them.
Bytes ShiftedBytes(std::string_view plain, int shift);

// MDATA<n>.DAT holding these plain texts, in order.
Bytes IncomingMessageFile(const std::vector<std::string>& texts, int shift);

}  // namespace vk::test
