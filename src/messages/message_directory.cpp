/*
 * Decodes a race's incoming message file from one copy held in memory and derives from it the
 * texts, categories and list lines a reader shows. Lookups by message number end in storedText,
 * which turns any number or directory entry that does not fit the file into an empty span, so the
 * methods above it need no range checks of their own. Texts stay shifted in file_ and are
 * unshifted on each request. The categories are not cached either: counting, listing and searching
 * walk messages 1 to count_ and ask category() for each.
 */
#include "messages/message_directory.h"

#include <algorithm>
#include <cctype>

#include "store/number_text.h"
#include "turns/message_text.h"
#include "store/config.h"
#include "store/files.h"

namespace vk {
namespace {

// The place in this string is the category number less one, so the order must match
// kCategoryNames: 'p' is at index 5 and gives category 6, "Planets". The 20 letters cover
// categories 1 to 20, and anything else falls to 21.
constexpr std::string_view kKindLetters = "rhfgcp9tmlxseiwdzyna";
// The index plus one is the sender: '3' gives 3, 'A' gives 10 and 'C' gives 12.
constexpr std::string_view kSenderCharacters = "123456789ABC";
constexpr std::array<std::string_view, kMessageCategoryCount + 1> kCategoryNames{
    "",           "Alien Races",   "Host",         "Combat",         "Configure",        "Orm Continuum",
    "Planets",    "Special Missions", "Teraforming", "Mine Sweeping", "Mine Laying",      "Explosions",
    "Ships",      "Ship Emergency", "Ion Storms",  "Web Mines",      "Space dock",       "Sensor scan",
    "Meteors",    "Intercepted",   "Alt Messages", "Unsorted"};

constexpr std::size_t kSubjectStart = 8;  // 0-based: character 9
// Must stay above the highest category, 21, so that the first match in findNextCategoryMessage is
// taken.
constexpr int kNoCandidateAbove = 30;

// Positions count from 1. The count fills bytes 1 and 2, then each entry takes 6 bytes, a 4-byte
// text position and a 2-byte length, so entry 1 starts at 3 and entry 2 at 9.
constexpr std::size_t EntryPosition(int k) { return 6 * static_cast<std::size_t>(k) - 3; }

// Skips leading blanks, then reads digits up to the first other character: " 42" gives 42 and "4
// 2" gives 4. There is no overflow check, because the callers pass at most four characters.
int ObjectNumberOf(std::string_view digits) {
    std::size_t i = 0;
    while (i < digits.size() && digits[i] == ' ') ++i;
    int value = 0;
    bool any = false;
    for (; i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i])); ++i) {
        value = value * 10 + (digits[i] - '0');
        any = true;
    }
    return any ? value : 0;
}

}  // namespace

std::string IncomingMessageFileName(int race) { return "MDATA" + std::to_string(race) + ".DAT"; }

std::string_view MessageCategoryName(int category) {
    if (category < 1 || category > kMessageCategoryCount) return {};
    return kCategoryNames[static_cast<std::size_t>(category)];
}

int CategoryOfKindCode(int code) {
    // Codes outside one byte must be turned away before the cast to char, which could otherwise
    // map them onto a real letter.
    if (code < 0 || code > 255) return kUnsortedCategory;
    const auto place = kKindLetters.find(static_cast<char>(code));
    return place == std::string_view::npos ? kUnsortedCategory : static_cast<int>(place) + 1;
}

// Fills the fields even when the header is not valid, so callers must look at valid before relying
// on the rest. For "(-p3017)" the sender is 3 and the object number 17.
MessageHeader ParseMessageHeader(std::string_view text) {
    MessageHeader h;
    // Reads past the end give NUL, which matches none of the expected marks, so a short text comes
    // out as not valid.
    const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    const char mark = at(1);
    h.old = mark == 'O' || mark == 'o';
    h.valid = at(0) == '(' && (h.old || mark == '-') && at(7) == ')';
    const auto sender = kSenderCharacters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(at(3)))));
    h.senderIndex = at(3) == '\0' || sender == std::string_view::npos ? 0 : static_cast<int>(sender) + 1;
    h.objectNumber = text.size() > 4 ? ObjectNumberOf(text.substr(4, std::min<std::size_t>(3, text.size() - 4))) : 0;
    return h;
}

MessageDirectory::MessageDirectory(Bytes file, int shift) : file_(std::move(file)), shift_(shift) {
    // The count is taken from the file without comparing it with the file's size; storedText
    // checks each entry when it is asked for.
    if (file_.size() >= 2) count_ = std::max<int>(GetInt16(file_, 1), 0);
}

// A failed read still returns a usable directory with no messages; only problem_ tells an
// unreadable file from a missing one.
MessageDirectory MessageDirectory::Read(const std::filesystem::path& gameFolder, int race, int shift) {
    FileRead read = ReadFileChecked(ResolveFile(gameFolder, IncomingMessageFileName(race)), kResultFileReadLimit);
    MessageDirectory directory(read.bytes ? std::move(*read.bytes) : Bytes{}, shift);
    if (read.unreadable()) directory.problem_ = std::move(read.error);
    return directory;
}

// The span points into file_, so it must not outlive this directory.
std::span<const std::uint8_t> MessageDirectory::storedText(int k) const {
    if (k < 1 || k > count_) return {};
    const std::size_t entry = EntryPosition(k);
    // entry is 1-based, so entry + 5 is the entry's last byte; message 1 needs a file of at least
    // 8 bytes.
    if (entry + 5 > file_.size()) return {};
    const std::int64_t position = GetInt32(file_, entry);
    const std::int64_t length = GetInt16(file_, entry + 4);
    // The sum is done in 64 bits so a huge stored position cannot overflow. Position 9 with length
    // 20 needs 28 bytes, as 9 - 1 + 20 = 28.
    if (position < 1 || length <= 0 || position - 1 + length > static_cast<std::int64_t>(file_.size())) return {};
    return std::span(file_).subspan(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(length));
}

int MessageDirectory::unshift(std::uint8_t byte) const {
    const int code = byte - shift_;
    // With a shift of 13, the stored byte 5 gives -8 and wraps to 248.
    return code < 0 ? code + 256 : code;
}

std::string MessageDirectory::text(int k) const {
    const auto stored = storedText(k);
    std::string out(stored.size(), '\0');
    std::transform(stored.begin(), stored.end(), out.begin(),
                   [this](std::uint8_t b) { return static_cast<char>(static_cast<std::uint8_t>(unshift(b) & 0xFF)); });
    return out;
}

int MessageDirectory::category(int k) const {
    const auto stored = storedText(k);
    if (stored.size() < 2) return 0;
    if (stored.size() < 3) return kUnsortedCategory;
    // With a shift of 13, the stored byte 125 becomes 112, 'p', category 6. A byte below the shift
    // gives a negative code and so "Unsorted", although text() would show a wrapped character
    // there.
    return CategoryOfKindCode(stored[2] - shift_);  // the kind letter's code is not wrapped
}

std::array<int, kMessageCategoryCount + 1> MessageDirectory::countCategories() const {
    std::array<int, kMessageCategoryCount + 1> counts{};
    for (int k = 1; k <= count_; ++k) {
        // Messages of category 0 are left out, so the counts can add up to less than count().
        if (const int c = category(k); c > 0) ++counts[static_cast<std::size_t>(c)];
    }
    return counts;
}

std::string MessageDirectory::subject(int k) const {
    const auto stored = storedText(k);
    // An "Unsorted" text need not begin with a header, so nothing is skipped there. A text of 8
    // characters or fewer in another category gives an empty subject.
    const std::size_t start = category(k) == kUnsortedCategory ? 0 : kSubjectStart;
    std::string out;
    for (std::size_t i = start; i < stored.size(); ++i) {
        const char c = static_cast<char>(static_cast<std::uint8_t>(unshift(stored[i]) & 0xFF));
        if (c == kCR) break;
        out += c;
    }
    return out;
}

std::vector<int> MessageDirectory::messagesIn(int category) const {
    std::vector<int> ks;
    for (int k = 1; k <= count_; ++k) {
        // Without the test for category > 0, asking for 0 would list the messages too short to
        // have a category.
        if (category > 0 && this->category(k) == category) ks.push_back(k);
    }
    return ks;
}

int MessageDirectory::findNextCategoryMessage(int from) const {
    int best = kNoCandidateAbove;
    int found = 0;
    for (int k = 1; k <= count_; ++k) {
        const int c = category(k);
        // The strict comparison with best keeps the earliest message of the nearest category. With
        // from at 0 or more, category 0 cannot match.
        if (c > from && c < best) {
            best = c;
            found = k;
        }
    }
    return found;
}

int MessageDirectory::findPreviousCategoryMessage(int from) const {
    int best = 0;
    int found = 0;
    for (int k = count_; k >= 1; --k) {
        const int c = category(k);
        // The walk runs backwards, so >= lets an earlier message of the same category replace a
        // later one. With categories 3, 6, 6 and from 7, message 3 is found first, then message 2,
        // which is returned.
        if (c > 0 && c < from && c >= best) {
            best = c;
            found = k;
        }
    }
    return found;
}

CategoryList BuildCategoryList(const std::array<int, kMessageCategoryCount + 1>& counts) {
    CategoryList list;
    for (int c = 1; c <= kMessageCategoryCount; ++c) {
        const int n = counts[static_cast<std::size_t>(c)];
        if (n <= 0) continue;
        // Both vectors grow together, so a line's index also finds its category in lineCategories.
        list.lines.push_back(StrForm(n) + " " + std::string(MessageCategoryName(c)));
        list.lineCategories.push_back(c);
        if (c < kUnsortedCategory) list.anySorted = true;
    }
    return list;
}

std::string MessageListLine(int k, std::string_view subject) {
    // 7 becomes "00007" and is cut to "0007". MessageNumberOfLine reads the number back from these
    // four characters, which works up to 9999.
    const std::string number = "0000" + std::to_string(k);
    return number.substr(number.size() - 4) + " : " + std::string(subject);
}

std::vector<std::string> BuildMessageList(const MessageDirectory& directory, int category) {
    std::vector<std::string> lines;
    for (const int k : directory.messagesIn(category)) lines.push_back(MessageListLine(k, directory.subject(k)));
    return lines;
}

int MessageNumberOfLine(std::string_view line) {
    return ObjectNumberOf(line.substr(0, std::min<std::size_t>(4, line.size())));
}

std::string MessageDisplayText(std::string_view unshifted, bool translateCodePage) {
    // Every CR gets its LF and no other LF stays, so a stored CR LF pair and
    // a lone CR both show as one line break and a lone LF is dropped.
    std::string shown;
    shown.reserve(unshifted.size() + unshifted.size() / 16);
    for (const char c : unshifted) {
        if (c == '\0') {
            // A NUL takes four visible characters, so the shown text can be longer than the stored
            // one and positions in the two do not match.
            shown += "[ 0]";
        } else if (c != kLF) {
            shown += c;
            if (c == kCR) shown += kLF;
        }
    }
    if (translateCodePage) OemToAnsiText(shown);
    return shown;
}

}  // namespace vk
