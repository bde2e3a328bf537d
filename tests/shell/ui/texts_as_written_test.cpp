// Texts from a file, a setting or a path are shown as written in the windows
// that show them: an "&" stays an "&" (no access letter taken from it) and
// "<b>" stays the four characters (no markup), in the fatal and warning
// windows, the game list's folders, the map options' race names and the
// prompts of the number and text dialogs.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>

#include <functional>
#include <string>

#include "shell/game_slots.h"
#include "shell/ui/common_dialogs.h"
#include "shell/ui/frmErr.h"
#include "shell/ui/frmGLIST.h"
#include "shell/ui/frmOptionMap.h"
#include "shell/ui/frmWarning.h"
#include "shell/ui/shell_ops.h"
#include "store/bytes.h"
#include "store/fatal.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "support/temp_dir.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace texts_as_written_test {

namespace fs = std::filesystem;

// A setting as a host writes it, an ampersand and markup in it.
constexpr const char* kWritten = "host.turn_sum_start=7&00 <b>R&&D</b>";

// What a label shows, and that it shows it as plain text.
struct Shown {
    QString text;
    bool plain = false;
};

Shown ShownBy(const QLabel& label) { return {label.text(), label.textFormat() == Qt::PlainText}; }

struct WindowCase {
    const char* what;
    // Shows `text` in the window and gives what its label showed.
    std::function<Shown(const std::string& text, test::TempDir& dir)> show;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.what; }

Shown FatalWindow(const std::string& text, test::TempDir&) {
    test::EndProgramRecorder ends;
    Shown shown;
    QTimer::singleShot(0, [&] {
        frmErr& window = frmErr::Default();
        shown = ShownBy(*window.lblErr);
        window.cmdBye->Press();
    });
    ShowFatalError(text);
    return shown;
}

// Once the modal window has written its text (as it becomes active), what
// its label shows; then the window is left by its button.
template <class Window>
void ReadWhenWritten(Shown& shown, std::function<void(Window&)> leave) {
    test::WhenModal<Window>([](Window& window) { return !window.lblText->text().isEmpty(); },
                            [&shown, leave](Window& window) {
                                shown = ShownBy(*window.lblText);
                                leave(window);
                            });
}

Shown WarningWindow(const std::string& text, test::TempDir&) {
    Shown shown;
    ReadWhenWritten<frmWarning>(shown, [](frmWarning& window) { window.cmdClose->Press(); });
    shell::ShowWarningWindow(text);
    return shown;
}

Shown NumberDialogPrompt(const std::string& text, test::TempDir&) {
    Shown shown;
    ReadWhenWritten<frmGetInt>(shown, [](frmGetInt& dialog) { dialog.cmdEnter->Press(); });
    shell::AskNumber(text);
    frmGetInt::UnloadDefault();
    return shown;
}

Shown TextDialogPrompt(const std::string& text, test::TempDir&) {
    Shown shown;
    ReadWhenWritten<frmGetStr>(shown, [](frmGetStr& dialog) { dialog.cmdCancel->Press(); });
    shell::AskText(text, "", 20);
    return shown;
}

// The game list on slot 1, whose result folder is named with the text.
Shown GameListFolder(const std::string& text, test::TempDir& dir) {
    const fs::path program = dir.makeDir("program");
    CurrentSession().programFolder = program;
    const fs::path folder = dir.makeDir(text);
    GameSlotRecord record = ReadSlotRecord(program, 1);
    record.ResultFolder = PadText(folder.string(), 80);
    EXPECT_TRUE(WriteSlotRecord(program, 1, record));
    frmGLIST& list = frmGLIST::Default();
    list.Show();
    test::ProcessEvents();
    list.cmdGame(1).Press();
    test::ProcessEvents();
    Shown shown = ShownBy(*list.lblRSTPath);
    shown.text = shown.text.trimmed();
    const QString prefix = QString::fromStdString((dir.path() / "").string());
    if (shown.text.startsWith(prefix)) shown.text.remove(0, prefix.size());
    frmGLIST::UnloadDefault();
    CurrentSession() = Session{};
    return shown;
}

// The map options' label of race 4, whose full name the race name file holds.
Shown MapOptionsRaceName(const std::string& text, test::TempDir&) {
    CurrentSpecTables().RaceNames.FullNames[4] = text;
    frmOptionMap& map = frmOptionMap::Default();
    map.Show();
    const Shown shown = ShownBy(map.lblRace(4));
    frmOptionMap::UnloadDefault();
    CurrentSpecTables() = SpecTables{};
    return shown;
}

class TextsAsWritten : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override { test::ProcessEvents(); }
    test::TempDir dir_;
};

TEST_P(TextsAsWritten, AnAmpersandAndMarkupShowAsWritten) {
    for (const std::string& text : {std::string(kWritten), std::string("R&D <i>x</i> & more&")}) {
        SCOPED_TRACE(text);
        const Shown shown = GetParam().show(text, dir_);
        EXPECT_EQ(shown.text, QString::fromStdString(text));
        EXPECT_TRUE(shown.plain);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, TextsAsWritten,
                         ::testing::Values(WindowCase{"the fatal window", FatalWindow},
                                           WindowCase{"the warning window", WarningWindow},
                                           WindowCase{"the number dialog's prompt", NumberDialogPrompt},
                                           WindowCase{"the text dialog's prompt", TextDialogPrompt},
                                           WindowCase{"the game list's result folder", GameListFolder},
                                           WindowCase{"the map options' race names", MapOptionsRaceName}));

}  // namespace texts_as_written_test
}  // namespace vk
