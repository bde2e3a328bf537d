/*
 * Sends the unpacker's log to its window and checks the text, font, position and wrapping seen
 * there. InstallUnpackWindow ties the window to the unpacker, after which UnpackResultFile and
 * UnpackLog reach it without the test passing it along. The hooks and the default window outlive a
 * test, so the fixture puts both back afterwards.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>

#include "support/result_writer.h"
#include "support/temp_dir.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "turns/ui/frmUnpack.h"
#include "turns/unpack.h"

namespace vk {
namespace {

class UnpackWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        // The setter returns the hooks it replaces, which is how the earlier ones are saved. This
        // has to come before the install, or the window's own hooks would be saved and later
        // restored.
        previous = SetUnpackWindowHooks({});
        InstallUnpackWindow();
    }
    void TearDown() override {
        // The hooks are put back before the window is unloaded, so a later log line no longer goes
        // through the ones this test installed.
        SetUnpackWindowHooks(previous);
        frmUnpack::UnloadDefault();
        test::ProcessEvents();
    }
    UnpackWindowHooks previous;
};

TEST_F(UnpackWindow, UnpackShowsTheLogCentredOnTheScreen) {
    test::TempDir dir;
    const auto results = dir.makeDir("results"), work = dir.makeDir("work");
    test::ResultSpec spec = test::FullResultSpec(2, 1, 1, 0, 0);
    spec.player = 2;
    test::WriteFile(results / "PLAYER2.RST", test::BuildResult(spec).bytes);
    ASSERT_TRUE(UnpackResultFile(results, work, 2).ok());

    ASSERT_TRUE(frmUnpack::IsLoaded());
    frmUnpack& window = frmUnpack::Default();
    EXPECT_TRUE(window.isVisible());
    const QString text = window.txtUNPACK->Text();
    EXPECT_TRUE(text.contains(QStringLiteral("Looking for  2 ships.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Deleting RST file")));
    EXPECT_LE(text.count(QLatin1Char('\n')), 12);
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
    EXPECT_EQ(window.txtUNPACK->font().family(), QStringLiteral("Times New Roman"));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = window.frameGeometry();
    EXPECT_NEAR(frame.center().x(), screen.center().x(), 2);
    EXPECT_NEAR(frame.center().y(), screen.center().y(), 2);
}

TEST_F(UnpackWindow, LogTextIsShownAsPlainSingleByteText) {
    // Byte E9 is é in Latin-1 but is not valid UTF-8 before "<", so decoding the log as UTF-8
    // would lose the letter. The tags must come back literally, which they would not if the box
    // read them as markup.
    UnpackLog("<b>Caf\xE9</b>");
    const QString text = frmUnpack::Default().txtUNPACK->Text();
    EXPECT_TRUE(text.contains(QStringLiteral("<b>Caf\u00E9</b>")));
}

// A log line as wide as the log keeps (a folder path, no blank in it) is
// shown whole: it wraps within the box, none of it past the box's edge.
TEST_F(UnpackWindow, ALongLineIsShownWithinTheBox) {
    // One slash and kWidth - 1 letters make exactly kWidth characters. W is among the widest
    // letters of a proportional font, and with no blank to break at, wrapping only between words
    // would not be enough.
    const std::string path = "/" + std::string(UnpackLogLines::kWidth - 1, 'W');
    frmUnpack& window = frmUnpack::Default();
    window.Show();  // as the unpacker shows it at its start
    UnpackLog(path);
    ASSERT_TRUE(test::WaitFor([&] { return window.isVisible(); }));
    test::ProcessEvents();
    const QPlainTextEdit& box = *window.txtUNPACK;
    ASSERT_TRUE(box.toPlainText().contains(QString::fromStdString(path)));
    // A scroll maximum of 0 means there is nothing to the right to scroll to, so the line was
    // wrapped.
    EXPECT_EQ(box.horizontalScrollBar()->maximum(), 0) << "the line runs past the box's edge";
}

TEST_F(UnpackWindow, UnloadedWindowIsMadeAnewByTheNextUnpack) {
    UnpackLog("first");
    frmUnpack::UnloadDefault();
    EXPECT_FALSE(frmUnpack::IsLoaded());
    UnpackLog("second");
    EXPECT_TRUE(frmUnpack::IsLoaded());
    EXPECT_TRUE(frmUnpack::Default().txtUNPACK->Text().contains(QStringLiteral("second")));
}

}  // namespace
}  // namespace vk
