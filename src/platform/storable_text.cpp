#include "platform/storable_text.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>

#include "platform/ansi_text.h"

namespace vk::platform {
namespace {

bool Storable(QChar character) {
    const int code = ToAnsiCode(character);
    return code >= 32 && code != 127;
}

class StorableTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int&) const override { return IsStorableText(text) ? Acceptable : Invalid; }
};

}  // namespace

bool IsStorableText(const QString& text) { return std::all_of(text.begin(), text.end(), Storable); }

void TakeOnlyStorableText(QLineEdit& box) { box.setValidator(new StorableTextValidator(&box)); }

}  // namespace vk::platform
