// The warning and fatal error windows sized to their text: a text of a few
// lines, of ten lines, of long lines that wrap shows whole; a text taller
// or wider (an unbroken word) than the screen leaves the window on the
// screen, and the text scrolls to its end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <string>

#include "platform/auto_press.h"
#include "shell/shell_state.h"
#include "shell/ui/frmErr.h"
#include "shell/ui/frmWarning.h"
#include "shell/ui/message_text.h"
#include "shell/ui/shell_ops.h"
#include "support/ui/layout_checks.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace message_window_fit_test {

enum class Fit { Whole, ScrollsDown, ScrollsAcross };

struct Message {
    const char* what;
    std::string text;
    Fit fit;
};

std::string Lines(int count, const std::string& line) {
    std::string text = "Results left unpacked:";
    for (int i = 1; i <= count; ++i) text += "\r" + line + " " + std::to_string(i);
    return text;
}

std::vector<Message> Messages() {
    const std::string longLine =
        "The turn file for this race could not be written, because its result holds orders the host will not "
        "accept";
    return {
        {"one line", "Transfer cancelled", Fit::Whole},
        {"ten lines", Lines(10, "PLAYER.RST  in the result folder"), Fit::Whole},
        {"three long lines that wrap", longLine + " 1\r" + longLine + " 2\r" + longLine + " 3", Fit::Whole},
        {"a hundred lines", Lines(100, "PLAYER.RST"), Fit::ScrollsDown},
        {"an unbroken word wider than the screen", "/home/" + std::string(400, 'x') + "/folder", Fit::ScrollsAcross},
    };
}

// The scroll area the label shows in, if any.
const QScrollArea* AreaOf(const QLabel& label) {
    for (const QWidget* up = label.parentWidget(); up; up = up->parentWidget())
        if (const auto* area = qobject_cast<const QScrollArea*>(up)) return area;
    return nullptr;
}

bool Scrolls(const QScrollBar* bar, const QWidget& window) {
    return bar && bar->isVisibleTo(&window) && bar->maximum() > 0;
}

// What is wrong with the window's text for the message: a text that should
// show whole does not, or one that scrolls cannot be scrolled to its end;
// and a frame that leaves the screen.
test::Faults TextFaults(platform::Form& window, const QLabel& label, Fit fit) {
    test::Faults faults;
    const QRect room = window.screen()->availableGeometry();
    const QRect frame = window.geometry().marginsAdded(window.FrameMargins());
    if (!room.contains(frame)) faults.push_back("frame " + test::RectText(frame) + " leaves " + test::RectText(room));
    // The label holds its whole text (within a scroll area it grows).
    const test::Faults cut = test::CutCaption(label);
    faults.insert(faults.end(), cut.begin(), cut.end());
    const QScrollArea* area = AreaOf(label);
    const bool scrollsDown = Scrolls(area ? area->verticalScrollBar() : nullptr, window);
    const bool scrollsAcross = Scrolls(area ? area->horizontalScrollBar() : nullptr, window);
    const QWidget& view = *label.parentWidget();
    if (fit == Fit::Whole && (scrollsDown || scrollsAcross)) faults.push_back("the text does not show whole");
    if (fit == Fit::Whole && !view.rect().contains(label.geometry()))
        faults.push_back("label " + test::RectText(label.geometry()) + " beyond " + test::RectText(view.rect()));
    if (fit == Fit::ScrollsDown && !scrollsDown) faults.push_back("the text does not scroll down");
    if (fit == Fit::ScrollsAcross && !scrollsAcross) faults.push_back("the text does not scroll across");
    return faults;
}

// The width a message is laid out in: its longest line, no narrower than
// the least width, no wider than a readable one (longer lines wrap), but
// never narrower than its longest word.
TEST(MessageTextWidth, TheLongestLineWithinItsBoundsWidenedToTheLongestWord) {
    const QFontMetrics metrics(QApplication::font());
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text); };
    const QString line = QStringLiteral("Results left unpacked");
    const int readable = width(line);
    const QString word = QString(line).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral("_x");
    struct Case {
        const char* what;
        QString text;
        int least;
        int expected;
    };
    const Case cases[] = {
        {"a short line: the least width", QStringLiteral("ok"), 100, 100},
        {"a line exactly as wide as readable", line, 10, readable},
        {"the longest of several lines", QStringLiteral("ok\n") + line, 10, readable},
        {"a line one word longer: wrapped at readable", line + QStringLiteral(" x"), 10, readable},
        {"a word wider than readable", QStringLiteral("ok ") + word, 10, width(word)},
        {"readable below the least width: the least", line, readable + 5, readable + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageTextWidth(metrics, c.text, c.least, readable), c.expected);
    }
}

class MessageWindowFit : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override {
        platform::CancelAutoPress();
        frmWarning::UnloadDefault();
        test::ProcessEvents();
    }
};

TEST_F(MessageWindowFit, TheWarningWindowFitsItsTextOrScrollsIt) {
    for (const Message& m : Messages()) {
        SCOPED_TRACE(m.what);
        test::Faults faults{"never shown"};
        test::WhenShown<frmWarning>([&](frmWarning& warning) {
            test::ProcessEvents();
            faults = TextFaults(warning, *warning.lblText, m.fit);
            warning.cmdClose->click();
        });
        shell::ShowWarningWindow(m.text);
        EXPECT_TRUE(faults.empty()) << test::Lines(faults);
        EXPECT_FALSE(frmWarning::IsLoaded());
    }
}

TEST_F(MessageWindowFit, TheFatalWindowFitsItsTextOrScrollsIt) {
    for (const Message& m : Messages()) {
        SCOPED_TRACE(m.what);
        test::EndProgramRecorder ends;
        test::Faults faults{"never shown"};
        test::WhenShown<frmErr>([&](frmErr& window) {
            test::ProcessEvents();
            faults = TextFaults(window, *window.lblErr, m.fit);
            window.cmdBye->click();
        });
        ShowFatalError(m.text);
        EXPECT_TRUE(faults.empty()) << test::Lines(faults);
        EXPECT_EQ(ends.codes(), std::vector<int>{kFatalExitCode});
    }
}

}  // namespace message_window_fit_test
}  // namespace vk
