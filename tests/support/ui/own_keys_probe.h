// A window whose own key handlers record what they see, shown in each way a
// window itself holds the keyboard focus (no control of it takes the focus,
// as on the star chart, or the window took the focus from its control): the
// keys typed there, sent to the focused widget as the system sends them,
// reach the window's Form_KeyDown and Form_KeyPress, key preview on or off.
#pragma once

#include <QString>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/form.h"
#include "support/ui/window_helpers.h"

namespace vk::test {

class frmOwnKeys : public platform::FormClass<frmOwnKeys> {
public:
    frmOwnKeys() : FormClass(QStringLiteral("frmOwnKeys")) { resize(240, 160); }
    std::vector<std::string> seen;

protected:
    bool Form_KeyDown(int& keyCode, int) override {
        seen.push_back("down " + std::to_string(keyCode));
        return false;
    }
    bool Form_KeyPress(int& keyAscii) override {
        seen.push_back("press " + std::to_string(keyAscii));
        return false;
    }
};

// One way of holding the focus.
struct OwnFocus {
    const char* what;
    bool keyPreview;
    bool tookItFromAControl;  // a text box had the focus; the window took it
};

inline constexpr OwnFocus kOwnFocusWays[] = {
    {"no control takes the focus", false, false},
    {"no control takes the focus, key preview on", true, false},
    {"the window took the focus from its text box", false, true},
    {"the window took the focus from its text box, key preview on", true, true},
};

// Shows the window with the focus on itself as `way` has it.
inline frmOwnKeys& ShowHoldingTheFocus(const OwnFocus& way) {
    frmOwnKeys& form = frmOwnKeys::Default();
    form.KeyPreview = way.keyPreview;
    platform::TextBox* box = nullptr;
    if (way.tookItFromAControl) {
        box = new platform::TextBox(&form, QStringLiteral("txtBeside"));
        box->setGeometry(10, 10, 100, 20);
        form.setFocusPolicy(Qt::StrongFocus);
    }
    form.Show();
    ActivateWindow(form);
    if (box) {
        box->setFocus();
        form.setFocus();
    }
    return form;
}

// For each way: a letter and Home typed at the focus reach the window's own
// handlers (a key down and the letter's key press; Home's key down).
inline void ExpectTheWindowSeesItsOwnKeys() {
    for (const OwnFocus& way : kOwnFocusWays) {
        SCOPED_TRACE(way.what);
        frmOwnKeys& form = ShowHoldingTheFocus(way);
        EXPECT_EQ(KeyTarget(form), &form) << "the keys go to the window itself";
        TypeChar(form, 'k');
        PressKey(form, Qt::Key_Home);
        EXPECT_EQ(form.seen, (std::vector<std::string>{"down 75", "press 107", "down 36"}));
        form.Unload();
        ProcessEvents();
    }
}

}  // namespace vk::test
