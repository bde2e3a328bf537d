// The one way the open windows follow an order: after every order each open
// window shows its object again as a fresh opening would, and the text the
// player is typing stays in its box.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>

#include <vector>

#include "platform/form.h"
#include "platform/operations.h"
#include "platform/typing_mark.h"
#include "shell/ui/shell_ops.h"

namespace vk::shell {
namespace {

// A box the player is typing into: one the player edited since its window
// last put its own text there (typing_mark.h), wherever the focus is. A box
// the player only entered shows what a fresh opening shows.
bool BeingTyped(const QWidget& box) { return platform::HoldsTypedText(box); }

// The text of every box of a window that the player is typing into, put
// back after the window showed its object again (without raising the box's
// change event: putting it back is no edit) and marked as typed again.
class TypedText {
public:
    explicit TypedText(const platform::Form& window) {
        for (QLineEdit* box : window.findChildren<QLineEdit*>())
            if (BeingTyped(*box)) lines_.push_back({box, box->text(), box->cursorPosition()});
        for (QPlainTextEdit* box : window.findChildren<QPlainTextEdit*>())
            if (BeingTyped(*box)) texts_.push_back({box, box->toPlainText(), box->textCursor().position()});
    }

    void PutBack() const {
        for (const Typed<QLineEdit>& typed : lines_) {
            if (!typed.box) continue;
            if (typed.box->text() != typed.text) {
                const QSignalBlocker quiet(typed.box);
                typed.box->setText(typed.text);
                typed.box->setCursorPosition(typed.cursor);
            }
            platform::MarkTypedText(*typed.box);
        }
        for (const Typed<QPlainTextEdit>& typed : texts_) {
            if (!typed.box) continue;
            if (typed.box->toPlainText() != typed.text) {
                const QSignalBlocker quiet(typed.box);
                typed.box->setPlainText(typed.text);
                QTextCursor cursor = typed.box->textCursor();
                cursor.setPosition(static_cast<int>(std::min<qsizetype>(typed.cursor, typed.text.size())));
                typed.box->setTextCursor(cursor);
            }
            platform::MarkTypedText(*typed.box);
        }
    }

private:
    template <class Box>
    struct Typed {
        QPointer<Box> box;
        QString text;
        int cursor;
    };
    std::vector<Typed<QLineEdit>> lines_;
    std::vector<Typed<QPlainTextEdit>> texts_;
};

class Following {
public:
    Following() { active() = true; }
    ~Following() { active() = false; }
    Following(const Following&) = delete;
    Following& operator=(const Following&) = delete;
    static bool& active() {
        static bool following = false;
        return following;
    }
};

}  // namespace

void FollowOrder() {
    VK_OVERRIDABLE(FollowOrder);
    if (Following::active()) return;
    const Following following;
    // Every window is held by a guard before any is shown again: showing one
    // again may unload another.
    std::vector<QPointer<platform::Form>> windows;
    for (platform::Form* form : platform::LoadedForms()) windows.emplace_back(form);
    for (const QPointer<platform::Form>& window : windows) {
        if (!window || !window->isVisible() || window->IsUnloaded()) continue;
        const TypedText typed(*window);
        window->ShowAgain();
        if (window) typed.PutBack();
    }
}

const operations::Registration kFollowOrderOperations{VK_OPERATION(FollowOrder)};

}  // namespace vk::shell
