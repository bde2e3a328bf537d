// A loaded race with the turn's battles in its recording file and the
// pictures of both sides, for the combat window tests. The replay clock is
// held back (HandClock): a test gives its ticks by hand.
#pragma once

#include <gtest/gtest.h>

#include <QWindow>

#include <memory>
#include <vector>

#include "combat/ui/combat_ops.h"
#include "combat/ui/combat_windows.h"
#include "shell/general_random.h"
#include "store/session.h"
#include "support/ui/battle_pictures.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"
#include "support/vcr_builder.h"

namespace vk::test {

// The turn's battles: beams, torpedoes, fighters, a planet, and a battle
// that nobody wins.
inline std::vector<VcrRecord> TurnBattles() {
    return {
        ShipBattleRecord(7, VcrSideBuilder("Lancer").picture(20).beams(6, 4).shield(100).mass(150),
                         VcrSideBuilder("Hauler").picture(40).owner(2).beams(3, 2).mass(120).shield(60)),
        ShipBattleRecord(25, VcrSideBuilder("Boat").picture(20).torpedoes(8, 3, 20).shield(100),
                         VcrSideBuilder("Barge").picture(40).mass(200).crew(150).beams(2, 1)),
        ShipBattleRecord(60, VcrSideBuilder("Carrier").picture(20).owner(4).fighters(8, 40).mass(400),
                         VcrSideBuilder("Escort").picture(40).owner(5).fighters(4, 20).beams(5, 3).mass(300)),
        PlanetBattleRecord(90, VcrSideBuilder("Raider").picture(20).beams(9, 3).torpedoes(4, 2, 10).shield(100),
                           VcrSideBuilder("Homeworld").id(77).owner(6).beams(7, 4).fighters(6, 30).mass(400)),
        ShipBattleRecord(0, VcrSideBuilder("Rock").mass(3000).crew(3000), VcrSideBuilder("Stone").mass(3000)),
    };
}

// A carrier of 5 bays and 20 fighters against an unarmed ship: fighters in
// flight from the first steps, and no strike for long.
inline VcrRecord CarrierAgainstUnarmedShip() {
    return ShipBattleRecord(60, VcrSideBuilder("Carrier").picture(20).fighters(5, 20).mass(400),
                            VcrSideBuilder("Freighter").picture(40).mass(300));
}

class CombatWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        loaded_ = std::make_unique<LoadedUniverse>(Universe(3));
        Session& session = CurrentSession();
        session.pictureFolder = loaded_->programFolder() / "bmp";
        WriteBattlePictures(session.pictureFolder, session.programFolder, 20, 40);
        WriteVcrFile(session.gameFolder / "VCR3.DAT", TurnBattles());
    }
    void TearDown() override {
        ResetProgramState();
        SetGeneralRandomNumbers({});
    }

    static frmVCR& OpenPlayer() {
        combat::ShowCombatPlayer();
        return frmVCR::Default();
    }
    // The player opened on `battles`, on the screen.
    static frmVCR& OpenOn(const std::vector<VcrRecord>& battles) {
        WriteVcrFile(CurrentSession().gameFolder / "VCR3.DAT", battles);
        frmVCR& w = OpenPlayer();
        EXPECT_TRUE(WaitFor([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }));
        return w;
    }
    static const CombatState& Engine(frmVCR& w) { return w.Player().State(); }
    // Ticks until step `step` has run (the tick that ran it is the last).
    static void TickToStep(frmVCR& w, int step) {
        while (Engine(w).StepCount < step) ASSERT_TRUE(Tick(w)) << "ended at step " << Engine(w).StepCount;
    }
    // One tick of the replay clock, given only while the timer would tick.
    static bool Tick(frmVCR& w) {
        if (!w.timVCR->Enabled() || w.timVCR->Interval() <= 0) return false;
        Q_EMIT w.timVCR->Tick();
        return true;
    }
    static int TickToTheEnd(frmVCR& w, int limit = 20000) {
        int ticks = 0;
        while (ticks < limit && Tick(w)) ++ticks;
        return ticks;
    }
    // Types characters where the player's keys arrive.
    static void Type(QWidget& w, const QString& keys) {
        for (QChar c : keys) TypeKey(w, Qt::Key_unknown, QString(c));
    }

    platform::HandClock clock_;
    std::unique_ptr<LoadedUniverse> loaded_;
};

}  // namespace vk::test
