// The whole round as a player plays it, through the windows: choose a game
// slot and its folders, unpack the results the test built, play, choose the
// race, make the turn without giving orders, check the turn file, exit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>

#include "shell/processes.h"
#include "shell/shell_state.h"
#include "shell/ui/frmBye.h"
#include "shell/ui/frmFPath.h"
#include "shell/ui/frmGLIST.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "store/fatal.h"
#include "store/gen_record.h"
#include "store/notify.h"
#include "store/record_access.h"
#include "store/session.h"
#include "support/result_writer.h"
#include "support/spec_builder.h"
#include "support/temp_dir.h"
#include "support/turn_reader.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "turns/snooker.h"
#include "turns/ui/frmMakeTurn.h"
#include "turns/ui/frmUnpack.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::ProcessEvents;
using test::WaitFor;

constexpr const char* kRoundTripStamp = "12-01-202608:00:00";

void TypeKey(platform::Form& form, int key, const QString& text) {
    test::TypeKey(form, static_cast<Qt::Key>(key), text);
    ProcessEvents();
}

// Chooses `folder` in the folder dialog once it shows.
void ChooseInFolderDialog(const fs::path& folder) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, folder] {
        if (!frmFPath::IsLoaded() || !frmFPath::Default().isVisible()) return;
        timer->stop();
        timer->deleteLater();
        frmFPath::Default().Dir1->SetPath(QString::fromStdString(folder.string()));
        frmFPath::Default().cmdOK->Press();
    });
    timer->start(10);
}

TEST(RoundTrip, ResultsInTurnOut) {
    test::ResetProgramState();
    test::TempDir dir;
    const fs::path program = dir.makeDir("program"), results = dir.makeDir("mail in"), turns = dir.makeDir("mail out");
    CurrentSession() = Session{};
    CurrentSlotRecord() = GameSlotRecord{};
    Shell() = ShellState{};
    CurrentSession().programFolder = program;
    test::SpecFileSet::Standard().writeAll(program);
    test::ResultSpec spec = test::FullResultSpec(4, 3, 1, 2, 1);
    spec.player = 3;
    spec.timestamp = kRoundTripStamp;
    spec.turnNumber = 21;
    test::WriteFile(results / "PLAYER3.RST", test::BuildResult(spec).bytes);

    std::vector<std::string> warnings;
    NotifyHooks hooks;
    hooks.warning = [&warnings](const std::string& text) { warnings.push_back(text); };
    const NotifyHooks previousHooks = SetNotifyHooks(hooks);
    const ProcessRunner previousRunner = SetProcessRunner({});
    InstallUnpackWindow();
    InstallMakeTurnLogWindow();
    test::EndProgramRecorder ends;
    test::ScriptedMsgBox boxes({});
    FatalCapture fatal;

    // The game list: slot 1, race 3 played, the two folders chosen in the dialog.
    frmGLIST& list = frmGLIST::Default();
    list.Show();
    ProcessEvents();
    list.cmdGame(1).Press();
    list.chkPlayer(3).SetValue(1);
    ChooseInFolderDialog(results);
    list.cmdRST->Press();
    ChooseInFolderDialog(turns);
    list.cmdTRN->Press();
    EXPECT_EQ(list.lblStatus->Caption(), "RST File(s) Found");

    list.cmdUnpack->Press();
    const fs::path work = program / "KRWORK1";
    ASSERT_TRUE(fs::exists(GenFilePath(work, 3)));
    EXPECT_FALSE(fs::exists(results / "PLAYER3.RST"));
    ASSERT_TRUE(list.cmdPlay->isVisibleTo(&list));

    // Play: the race list with race 3 alone enabled.
    list.cmdPlay->Press();
    ASSERT_TRUE(frmRacePick::IsLoaded());
    frmRacePick& races = frmRacePick::Default();
    ASSERT_TRUE(WaitFor([&] { return races.isVisible(); }));
    for (int race = 1; race <= 11; ++race) EXPECT_EQ(races.cmdRace(race).isEnabled(), race == 3) << race;
    EXPECT_EQ(CurrentSession().currentTurnNumber, 21);

    // Race 3: the race window opens, the race list and the game list go.
    races.cmdExit->setFocus();
    TypeKey(races, Qt::Key_3, "3");
    EXPECT_EQ(CurrentSession().race, 3);
    EXPECT_TRUE(frmRace::IsLoaded() && frmRace::Default().isVisible());
    EXPECT_FALSE(races.isVisible());
    EXPECT_FALSE(frmGLIST::IsLoaded());

    // Back at the race list, no orders given: Make turn.
    frmRace::Default().cmdBack->Press();
    ProcessEvents();
    ASSERT_TRUE(races.isVisible());
    EXPECT_FALSE(frmRace::IsLoaded());
    races.cmdExit->setFocus();
    TypeKey(races, Qt::Key_M, "m");
    const Bytes turnFile = test::ReadFile(turns / "PLAYER3.TRN");
    std::string error;
    const auto turn = test::DecodeTurn(turnFile, &error);
    ASSERT_TRUE(turn.has_value()) << error;
    EXPECT_EQ(turn->race, 3);
    EXPECT_EQ(turn->timestamp, kRoundTripStamp);
    // No orders: only the starbase's build order, which every turn carries.
    EXPECT_EQ(turn->codes(), std::vector<int>{53});
    SnookerValueSet values{};
    ASSERT_EQ(FindSnookerEntry(program, kRoundTripStamp, values), SnookerFind::Found);
    EXPECT_EQ(std::vector<std::int32_t>(turn->tail.begin(), turn->tail.end()),
              std::vector<std::int32_t>(values.begin(), values.end()));
    EXPECT_TRUE(fs::exists(work / "MT3.TXT"));
    EXPECT_TRUE(races.cmdMakeTurn->isEnabled());

    // Exit.
    TypeKey(races, Qt::Key_X, "x");
    ASSERT_TRUE(frmBye::IsLoaded() && frmBye::Default().isVisible());
    EXPECT_FALSE(frmRace::IsLoaded());
    frmBye::Default().cmdBye->Press();
    EXPECT_EQ(ends.codes(), std::vector<int>{0});
    EXPECT_EQ(fatal.count(), 0) << fatal.last();
    EXPECT_TRUE(boxes.requests().empty());
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    CurrentRecords().slots.closeAll();
    frmBye::UnloadDefault();
    frmRace::UnloadDefault();
    frmRacePick::UnloadDefault();
    frmMakeTurn::UnloadDefault();
    frmUnpack::UnloadDefault();
    ProcessEvents();
    SetNotifyHooks(previousHooks);
    SetProcessRunner(previousRunner);
    CurrentSession() = Session{};
    Shell() = ShellState{};
}

}  // namespace
}  // namespace vk
