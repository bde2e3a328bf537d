#include "platform/activation_return.h"

#include <QApplication>

#include <algorithm>
#include <vector>

#include "platform/form.h"

namespace vk::platform {
namespace {

// The window the program asked last to be active, until the window system
// reports an activation: the activation it asked for may not have come yet
// (on X it comes a moment later), and the window is the player's already.
QPointer<Form>& AskedActive() {
    static QPointer<Form> asked;
    return asked;
}

// The window a closing window of the player's handed the activation to,
// until the window system reports an activation. The program has no active
// window meanwhile (the closing one hid), yet the player works in it: a
// window closing while the activation comes to it (a window whose active
// companion it closed by code) hands it on in its turn.
QPointer<Form>& HandedTo() {
    static QPointer<Form> handed;
    return handed;
}

std::uint64_t& ActivationCount() {
    static std::uint64_t count = 0;
    return count;
}

// The window of the program the player works in: the one the program asked
// to be active last, while that activation is coming, else the active one.
Form* ProgramsActiveWindow() {
    Form* asked = AskedActive();
    if (asked && asked->isVisible() && !asked->IsUnloaded()) return asked;
    return qobject_cast<Form*>(QApplication::activeWindow());
}

bool CanBeActive(const Form& form) {
    return form.isVisible() && !form.IsUnloaded() && !form.isMinimized() &&
           !(form.windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

}  // namespace

void ActivationReturn::Shown(Form& window) {
    Form* from = ProgramsActiveWindow();
    if (from && from != &window) cameFrom_ = from;
    AskedActive() = &window;
}

void ActivationReturn::Activated() {
    lastActive_ = ++ActivationCount();
    AskedActive() = nullptr;
    HandedTo() = nullptr;
}

void ActivationReturn::Closing(Form& window) const {
    // The player works in another program, or in another window of this one.
    const bool handedHere = HandedTo() == &window;
    if (!window.isVisible() || (!QApplication::activeWindow() && !handedHere) || ProgramsActiveWindow() != &window)
        return;
    Form* target = ReturnTarget(window);
    if (!target) return;
    AskedActive() = target;
    HandedTo() = target;
    target->activateWindow();
}

Form* ActivationReturn::ProgramsActive() {
    Form* window = ProgramsActiveWindow();
    return window && (QApplication::activeWindow() || AskedActive() == window) ? window : nullptr;
}

void ActivationReturn::ShownAgain(Form& worksIn) {
    AskedActive() = &worksIn;
    worksIn.raise();
    worksIn.activateWindow();
}

// Down the chain of the windows the player came from, then the window the
// player worked in last.
Form* ActivationReturn::ReturnTarget(const Form& closing) const {
    std::vector<const Form*> passed{&closing};
    for (Form* from = cameFrom_; from && std::find(passed.begin(), passed.end(), from) == passed.end();
         from = from->activation_.cameFrom_) {
        if (CanBeActive(*from)) return from;
        passed.push_back(from);
    }
    Form* last = nullptr;
    for (Form* form : LoadedForms()) {
        if (form == &closing || !CanBeActive(*form) || form->activation_.lastActive_ == 0) continue;
        if (!last || form->activation_.lastActive_ > last->activation_.lastActive_) last = form;
    }
    return last;
}

}  // namespace vk::platform
