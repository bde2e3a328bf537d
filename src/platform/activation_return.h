// Where the activation goes when a window of the program closes. A window
// keeps the window the player came from: the program's active window when
// it was shown. When the player closes it (it is the program's active window
// as it hides, by a key, a click or the close box), that window is made
// active again; when that one is gone (hidden, unloaded, minimised), the
// window it came from, and so on down the chain; when the whole chain is
// gone, the program's window the player worked in last. Never another
// program's window: the window manager would otherwise give the activation
// to the window used last, which may be another program's. A window closing
// while the activation is being handed to it (a window that closes its
// active companion by code as it closes) hands it on in its turn. A window
// that closes while the player works in another program hands nothing back.
#pragma once

#include <QPointer>

#include <cstdint>

namespace vk::platform {

class Form;

class ActivationReturn {
public:
    // The window is being shown, and the program asks for it to be active.
    void Shown(Form& window);
    // The window system made the window the active one.
    void Activated();
    // The window is about to hide. When the player closes it, the window to
    // return to is asked to be active first, while this one still is: the
    // window manager then has no moment without an active window of the
    // program to hand the activation to another program in.
    void Closing(Form& window) const;

    // The program's active window, or the one it asked last to be active
    // while that activation is coming; none while the player works in
    // another program.
    static Form* ProgramsActive();
    // A window was hidden and shown again by a change of its flags while
    // `worksIn` was the program's active window (the window itself or
    // another): that one is asked to be active again, so that the window
    // manager does not hand the activation to another window meanwhile (the
    // one shown again, taken for a new window of the program). The window it
    // came from stays as it was.
    static void ShownAgain(Form& worksIn);

private:
    Form* ReturnTarget(const Form& closing) const;

    QPointer<Form> cameFrom_;
    std::uint64_t lastActive_ = 0;  // the program's count of activations when it was last made active
};

}  // namespace vk::platform
