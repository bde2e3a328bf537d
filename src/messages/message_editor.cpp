/*
 * Applies the message box's text limits and keeps one shown message in step with its slot in the
 * outgoing file. The free functions work on plain strings; OutgoingEditor adds the state. Edits
 * change only message_, while stored_ remembers what the slot holds, and store() writes when the
 * two differ. load() must come first, since it sets the count and shows message 1. Moving up or
 * down and starting a new message store the shown one before replacing it.
 */
#include "messages/message_editor.h"

#include <algorithm>

#include "store/number_text.h"
#include "turns/message_text.h"

namespace vk {
namespace {


bool IsBlankOrBreak(char c) { return c == ' ' || c == kCR || c == kLF; }

// Keeps any LF already in the text, so it expects breaks of a lone CR; a CR LF pair would come out
// with two LFs.
std::string WithLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        out += c;
        if (c == kCR) out += kLF;
    }
    return out;
}

}  // namespace

// The column is reset after a CR, so the LF behind it counts as column 1 of the next line. Text
// without breaks ends its 14th line at character 546 (14 * 39), and 545 characters are kept. No
// line is longer than 39, so a result of nothing also means the text is shorter than 546.
std::optional<std::string> CutToEditorLines(std::string_view text) {
    const std::string_view t = text.substr(0, std::min(text.size(), kEditorMaxLength));
    int column = 0;
    int lines = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        ++column;
        if (t[i] != kCR && column < kEditorLineWidth) continue;
        column = 0;
        if (++lines == kEditorEndedLines + 1) return std::string(t.substr(0, i));
    }
    return std::nullopt;
}

std::string EditorLines(std::string_view text) { return CutToEditorLines(text).value_or(std::string(text)); }

std::string SendPreviewText(std::string_view text, int shift) {
    const std::string raised = ShiftMessageText(text, shift);
    // The text is wrapped in its shifted form, with the shift passed along, and only then
    // unshifted; line feeds are added last, so the line rule below counts them as the box does.
    const std::string wrapped = UnshiftMessageText(WrapMessageText(raised, kEditorLineWidth, shift), shift);
    const std::string preview = WithLineFeeds(wrapped);
    const auto cut = CutToEditorLines(preview);
    if (!cut) return preview;
    const std::string_view dropped = std::string_view(preview).substr(cut->size());
    // Gives back the caller's own text, neither wrapped nor cut.
    if (!std::all_of(dropped.begin(), dropped.end(), IsBlankOrBreak)) return std::string(text);
    return *cut;
}

std::string PastedText(std::string_view text, std::size_t cursor, std::string_view clipboard) {
    // substr throws for a start past the end, so the cursor is clamped first.
    cursor = std::min(cursor, text.size());
    std::string pasted(clipboard);
    std::erase(pasted, '\0');
    std::string joined = std::string(text.substr(0, cursor)) + pasted + std::string(text.substr(cursor));
    // The excess comes off the end of the joined text, not off the pasted part: 20 characters
    // pasted at the start of 590 push out the last 10 of the old text.
    if (joined.size() > kEditorMaxLength) joined.resize(kEditorMaxLength);
    return joined;
}

std::string ForwardedText(std::string_view text) {
    // The cut comes before the trimming, so blanks left at the end by the cut are removed too.
    std::string_view t = text.substr(0, std::min(text.size(), kEditorMaxLength));
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return std::string(t);
}

bool SendAllowed(const Recipients& recipients, int currentMessage) {
    // The first 11 entries are the races; the twelfth, the host, does not count here.
    return currentMessage >= 1 && std::any_of(recipients.begin(), recipients.begin() + 11, [](bool on) { return on; });
}

void ToggleAllOthers(Recipients& recipients, int player) {
    // Stops at 11, so the host's choice is left alone. A player outside 1 to 11 inverts all eleven
    // races.
    for (int i = 1; i <= 11; ++i) {
        if (i != player) recipients[static_cast<std::size_t>(i - 1)] = !recipients[static_cast<std::size_t>(i - 1)];
    }
}

std::string MessagePositionText(int current, int count) { return StrForm(current) + " /" + StrForm(count); }

void OutgoingEditor::load() {
    problem_ = file_.problem();
    // A count of 0 after a problem is what keeps an unreadable file from being written: no message
    // becomes current, and newMessage() refuses as well.
    count_ = problem_.empty() ? std::max<int>(file_.count(), 0) : 0;
    current_ = 0;
    message_ = {};
    stored_ = message_;
    if (count_ > 0) show(1);
}

void OutgoingEditor::store() {
    // An empty stored_ compares unequal to any message, so a slot whose first write failed is
    // written here even if nothing was typed.
    if (current_ < 1 || message_ == stored_) return;
    writeOk_ = file_.write(static_cast<std::int16_t>(count_), current_, message_);
    // After a failed write stored_ keeps the old content, so the next store() tries again.
    if (writeOk_) stored_ = message_;
}

void OutgoingEditor::takeShownText(std::string text) {
    // Both copies get the same text, otherwise the box's own trimming would look like an edit and
    // cause a write. An empty stored_ stays empty, so the slot still counts as unwritten.
    if (stored_) stored_->text = text;
    message_.text = std::move(text);
}

std::string OutgoingEditor::refusal() const {
    if (!problem_.empty()) return problem_ + ": no message can be written to it.";
    return "No new message: " + file_.path().filename().string() + " holds " + std::to_string(kOutgoingMaxCount) +
           " messages, as many as it can.";
}

bool OutgoingEditor::newMessage() {
    // Checked before store(), so a refusal leaves the file and the shown message untouched.
    if (!problem_.empty() || count_ >= kOutgoingMaxCount) return false;
    store();
    ++count_;
    current_ = count_;
    // Written at once, blank: stored, it reads as the empty text.
    message_ = {Recipients{}, std::string(kOutgoingTextLength, ' ')};
    writeOk_ = file_.write(static_cast<std::int16_t>(count_), current_, message_);
    // The slot was written full of blanks, but the editor goes on with an empty text, and stored_
    // must match that or the untouched message would be written again.
    message_.text.clear();
    stored_.reset();
    if (writeOk_) stored_ = message_;
    // True means that a new message is shown, even if writing it failed; lastWriteOk() tells that.
    return true;
}

void OutgoingEditor::deleteCurrent() {
    if (current_ < 1) return;
    const auto live = file_.remove(current_);
    writeOk_ = live.has_value();
    // When the file refuses, the count and the shown message stay as they were.
    if (!live) return;
    count_ = *live;
    // Deleting 2 of 5 leaves number 2 current, now the former message 3; deleting 5 of 5 moves to
    // 4; deleting the only one gives 0. Unstored edits to the deleted message are dropped.
    keepWithinCount();
    if (current_ > 0) {
        show(current_);
    } else {
        message_ = {};
        stored_ = message_;
    }
}

void OutgoingEditor::up() {
    if (current_ >= count_) return;
    store();
    show(current_ + 1);
}

void OutgoingEditor::down() {
    if (current_ <= 1) return;
    store();
    show(current_ - 1);
}

void OutgoingEditor::takeHandedText(std::string_view text, int recipient) {
    // stored_ is left alone, so the difference makes the next store() write the message.
    // Recipients already chosen stay chosen.
    message_.text = ForwardedText(text);
    if (recipient >= 1 && recipient <= kOutgoingRecipients) message_.recipients[static_cast<std::size_t>(recipient - 1)] = true;
}

void OutgoingEditor::toggleRecipient(int i) {
    if (i < 1 || i > kOutgoingRecipients) return;
    message_.recipients[static_cast<std::size_t>(i - 1)] = !message_.recipients[static_cast<std::size_t>(i - 1)];
}

void OutgoingEditor::toggleAllOthers(int player) { ToggleAllOthers(message_.recipients, player); }

// Does not check k, so callers must pass 1 to count_. It overwrites message_, so edits worth
// keeping must be stored before.
void OutgoingEditor::show(int k) {
    current_ = k;
    message_ = file_.read(k);
    stored_ = message_;
}

void OutgoingEditor::keepWithinCount() { current_ = std::min(current_, count_); }

}  // namespace vk
