#include "platform/typing_mark.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace vk::platform {
namespace {

bool IsPlayerInput(const QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Drop:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// The widget that keeps the box's mark: the combo box for its line, else the
// box itself.
template <class Widget>  // QWidget, const or not
Widget& Keeper(Widget& box) {
    auto* combo = qobject_cast<QComboBox*>(box.parentWidget());
    if (combo && combo->lineEdit() == &box) return *combo;
    return box;
}

}  // namespace

// While the player's input is handled, the window may have rewritten the
// text (and cleared the line's flag); it is still typed.
bool TypingBox::TextTyped() const { return typed_ && (changedByInput_ || LineModified()); }

void TypingBox::MarkTextTyped() {
    typed_ = true;
    SetLineModified();
}

TypingBox::Handling::Handling(TypingBox& box, const QEvent& event) : box_(box), input_(IsPlayerInput(event)) {
    if (input_) ++box_.input_;
}

// Once the player's input is handled, a text it changed is typed, as the
// window may have rewritten it meanwhile.
TypingBox::Handling::~Handling() {
    if (!input_ || --box_.input_ > 0 || !box_.changedByInput_) return;
    box_.changedByInput_ = false;
    box_.MarkTextTyped();
}

void TypingBox::TextChanged() {
    changedByInput_ = changedByInput_ || input_ > 0;
    typed_ = input_ > 0;
}

bool HoldsTypedText(const QWidget& box) {
    if (const auto* typing = dynamic_cast<const TypingBox*>(&Keeper(box))) return typing->TextTyped();
    if (const auto* line = qobject_cast<const QLineEdit*>(&box)) return line->isModified();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(&box)) return lines->document()->isModified();
    return false;
}

void MarkTypedText(QWidget& box) {
    if (auto* typing = dynamic_cast<TypingBox*>(&Keeper(box))) typing->MarkTextTyped();
    else if (auto* line = qobject_cast<QLineEdit*>(&box)) line->setModified(true);
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(&box)) lines->document()->setModified(true);
}

}  // namespace vk::platform
