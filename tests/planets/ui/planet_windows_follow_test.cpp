// Whichever way another planet becomes current while the planet screen is
// closed (the starbase screen open, as the player leaves it), the open
// survey and planet note then show the current planet, and the open mineral
// report still names the planet it was opened on, with that planet's
// figures as its records hold them (a mine bought in the structures window
// before the switch among them; and, before a way that switches, a change
// written to the planet's record behind every window, which the report shows
// only when the switch shows the report again).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "messages/ui/frmNote.h"
#include "messages/ui/message_ops.h"
#include "planets/planet_detail.h"
#include "planets/planet_selection.h"
#include "planets/ui/frmBuild.h"
#include "planets/ui/frmMDetect.h"
#include "planets/ui/frmSurvey.h"
#include "planets/ui/planet_screen_ops.h"
#include "shell/shell_state.h"
#include "store/number_text.h"
#include "store/record_access.h"
#include "support/ui/screens_follow_fixture.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace planet_windows_follow_test {

using namespace test::screens_follow;

class PlanetWindowsFollow : public ScreensFollowTest {
protected:
    // The race loaded afresh with the starbase screen open on the home
    // planet, the survey, note and report opened on it, a mine bought there
    // in the structures window; then `way` towards `target`.
    void SwitchWithWindowsOpen(const test::PlanetSwitch& way, std::int16_t target) {
        Unload();
        Load();
        if (HasFatalFailure()) return;
        planets::ShowSurvey();
        messages::ShowNoteWindow(kHome);
        planets::ShowMineralDetection(kHome);
        planets::OpenStructures();
        frmBuild::Default().cmdMine1->Press();
        frmBuild::Default().cmdClose->Press();
        ASSERT_EQ(CurrentRecords().WorkPlanet.Mines, mines_ + 1);
        const bool reaches = target == kWithBase || way.reachesPlanetWithoutBase;
        if (reaches) ChangeBehindTheWindows();
        test::ProcessEvents();
        ASSERT_EQ(Text(*frmSurvey::Default().lblID), "ID " + StrForm(kHome));
        way.go(target);
        test::ProcessEvents();
        EXPECT_EQ(Current(), reaches ? target : kHome);
    }

    // 100 megacredits taken from the planet and written to its record by no
    // window: every order of the windows is shown by the open report as it
    // is given, so only a change made behind them leaves the report behind
    // the records (the switch must show the report again for it to show it).
    void ChangeBehindTheWindows() const {
        RecordState& records = CurrentRecords();
        const std::int32_t money = records.WorkPlanet.Megacredits;
        records.WorkPlanet.Megacredits = money - 100;
        CommitCurrentPlanet(records, CurrentRaceTables());
        ASSERT_EQ(StoredPlanet(kHome).Megacredits, money - 100) << "the change reached the file";
        ASSERT_NE(Text(frmMDetect::Default().Value(kDetailMegacredits)),
                  DescribeDetectedPlanet(StoredPlanet(kHome))[kDetailMegacredits])
            << "the change must be one the report does not show by itself";
    }

    static void ExpectSurveyOnCurrentPlanet() {
        ASSERT_TRUE(IsOpen(Screen::Survey));
        const frmSurvey& survey = frmSurvey::Default();
        EXPECT_EQ(Text(*survey.lblID), "ID " + StrForm(Current()));
        EXPECT_EQ(Text(*survey.lblPlanet), GetPlanetName(Current()));
    }

    static void ExpectNoteOnCurrentPlanet() {
        ASSERT_TRUE(IsOpen(Screen::PlanetNote));
        EXPECT_EQ(frmNote::Default().PlanetId, Current());
    }

    // The report names the planet it was left on (the home planet, or the
    // target its own steps went to) and shows its stored record.
    void ExpectReportOnItsPlanetAsStored(const test::PlanetSwitch& way, std::int16_t target) const {
        ASSERT_TRUE(IsOpen(Screen::MineralDetect));
        frmMDetect& report = frmMDetect::Default();
        const bool stepped = std::string_view(way.name).starts_with("the mineral report");
        const std::int16_t named = stepped ? target : kHome;
        EXPECT_EQ(report.DetectPlanetId, named);
        EXPECT_EQ(StoredPlanet(kHome).Mines, mines_ + 1) << "the mine reached the file";
        const DetailTexts expected = DescribeDetectedPlanet(StoredPlanet(named));
        for (std::size_t v = 0; v < kDetailValueCount; ++v)
            EXPECT_EQ(Text(report.Value(static_cast<DetailValue>(v))), expected[v]) << kDetailValueNames[v];
    }

    const std::int16_t mines_ = 10;  // every planet's at the start
};

TEST_F(PlanetWindowsFollow, EveryPlanetSwitchKeepsTheSurveyAndNoteOnTheCurrentPlanetAndTheReportOnItsOwn) {
    ForEveryWay("", [this](const test::PlanetSwitch& way, std::int16_t target) {
        SwitchWithWindowsOpen(way, target);
        if (HasFatalFailure()) return;
        ExpectSurveyOnCurrentPlanet();
        ExpectNoteOnCurrentPlanet();
        ExpectReportOnItsPlanetAsStored(way, target);
    });
}

}  // namespace planet_windows_follow_test
}  // namespace vk
