// The message editor's rules without its window: the line rule that keeps a
// message to 13 ended lines of 39 characters, the "SEND" preview, paste and
// forwarded texts, the recipient toggles, and the editor's walk through the
// outgoing message file (new, delete, up, down, store).
//
// Editor texts are single-byte texts with CR LF line breaks, as the box
// holds them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "messages/outgoing_messages.h"

namespace vk {

inline constexpr int kEditorLineWidth = 39;
inline constexpr int kEditorEndedLines = 13;
inline constexpr std::size_t kEditorMaxLength = 600;

// The box's line rule: the text cut before the character that ends a 14th
// line (a CR, or the 39th character counted since the last line end, line
// breaks included), or nothing when no 14th line ends and the text stays.
std::optional<std::string> CutToEditorLines(std::string_view text);
// The text the box keeps: the cut text, or the text itself.
std::string EditorLines(std::string_view text);

// "SEND": the text word-wrapped at 39 as it will be sent (CR LF breaks),
// limited by the line rule. When the line rule would drop anything but
// blanks and line breaks from the wrapped text, the text comes back as it
// was: SEND never takes words away.
std::string SendPreviewText(std::string_view text, int shift);

// Paste: the clipboard text without NUL characters inserted at `cursor`
// (0-based; a cursor past the end appends), the whole cut to 600.
std::string PastedText(std::string_view text, std::size_t cursor, std::string_view clipboard);

// A text handed to the editor by another window: cut to 600, trailing
// blanks removed.
std::string ForwardedText(std::string_view text);

// "SEND" is offered when a race (not only the host) is chosen and a message is shown.
bool SendAllowed(const Recipients& recipients, int currentMessage);
// "All Others": inverts the choice of every race but `player`.
void ToggleAllOthers(Recipients& recipients, int player);
// " 2 / 5"
std::string MessagePositionText(int current, int count);

// The editor's messages: the count, the shown message and its recipients
// and text, kept in step with the outgoing message file.
class OutgoingEditor {
public:
    explicit OutgoingEditor(OutgoingMessageFile file) : file_(std::move(file)) {}

    // Reads the count; shows message 1 when there is one. A file that
    // stands there but cannot be read shows no message and is never written
    // (see problem()).
    void load();
    // Writes the shown message to its slot when it was changed since it was
    // shown or last written; a message only looked at is not written.
    void store();
    // Stores the shown message, then starts a new blank one, written at once.
    // False, with nothing written, when the file could not be read or its
    // count is at the largest a file can hold (see refusal()).
    bool newMessage();
    // Deletes the shown message; the one that takes its number (or the new
    // last one) is shown.
    void deleteCurrent();
    // Higher and lower numbers; the shown message is stored first.
    void up();
    void down();
    // Fills the shown message with a text handed over by another window (cut
    // to 600, trailing blanks removed) and chooses one recipient (1..12;
    // others are ignored). It is stored by the next write.
    void takeHandedText(std::string_view text, int recipient);

    void toggleRecipient(int i);  // 1..12
    void toggleAllOthers(int player);
    void setText(std::string text) { message_.text = std::move(text); }
    // The shown message's text as the window's box holds it right after it
    // was shown (its line rule may have cut trailing blanks): no change.
    void takeShownText(std::string text);

    int count() const { return count_; }
    int current() const { return current_; }
    const EditedMessage& message() const { return message_; }
    bool sendAllowed() const { return SendAllowed(message_.recipients, current_); }
    std::string positionText() const { return MessagePositionText(current_, count_); }
    // False after a write, delete or compaction the file refused; cleared by the next success.
    bool lastWriteOk() const { return writeOk_; }
    const OutgoingMessageFile& file() const { return file_; }
    // Why the file could not be read at the load, naming it; empty when it was.
    const std::string& problem() const { return problem_; }
    // Why newMessage() made no message: the file's problem, or that the file is full.
    std::string refusal() const;

private:
    void show(int k);
    void keepWithinCount();

    OutgoingMessageFile file_;
    int count_ = 0;
    int current_ = 0;
    EditedMessage message_;
    // The shown message as its slot holds it (as the window's box shows it);
    // none while its slot does not hold it yet.
    std::optional<EditedMessage> stored_;
    bool writeOk_ = true;
    std::string problem_;
};

}  // namespace vk
