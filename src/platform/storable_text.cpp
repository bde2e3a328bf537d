#include "platform/storable_text.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>

#include "platform/ansi_text.h"
#include "platform/controls.h"

namespace vk::platform {
namespace {

constexpr int kUnlimitedBoxLength = 32767;  // a line box's own limit

// The codes Windows-1252 gives no character: FromAnsi keeps them as the
// C1 controls of the same number, which no field is to take from a box.
bool Undefined(int code) { return code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D; }

bool Storable(QChar character) {
    const int code = ToAnsiCode(character);
    return code >= 32 && code != 127 && !Undefined(code);
}

class StorableTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int&) const override { return IsStorableText(text) ? Acceptable : Invalid; }
};

}  // namespace

bool IsStorableText(const QString& text) { return std::all_of(text.begin(), text.end(), Storable); }

bool IsStorableLines(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n' || Storable(c); });
}

void TakeOnlyStorableLines(MultiLineTextBox& box) { box.TakeOnly(IsStorableLines); }

void TakeOnlyStorableText(QLineEdit& box, int fieldLength) {
    box.setMaxLength(fieldLength > 0 ? fieldLength : kUnlimitedBoxLength);
    box.setValidator(new StorableTextValidator(&box));
}

}  // namespace vk::platform
