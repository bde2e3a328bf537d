/*
 * Checks the notice for a transfer cancelled by new orders: the text is returned in both modes,
 * but only the shown mode also warns and fills the dialog text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/shell_state.h"
#include "shell/transfer_notice.h"
#include "store/notify.h"
#include "store/record_access.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

TEST(TransferNotice, DialogParametersChooseBetweenQuietAndShown) {
    const test::LoadedUniverse loaded(test::Universe::Small(3));
    auto& records = CurrentRecords();
    // The notice says 5 though ship 1 is the one read, so its number comes from CurrentShipId.
    records.CurrentShipId = 5;
    ReadShip(records, 1);

    std::vector<std::string> warnings;
    NotifyHooks recorder;
    recorder.warning = [&](const std::string& text) { warnings.push_back(text); };
    const auto hooks = SetNotifyHooks(recorder);
    records.WorkShip.ShipTransfer = {0, 0, 0, 0, 0, 4, 7};
    Shell().Dialog.PickedId = kPickedIdQuietTransfer;  // the automation's quiet mode
    Shell().Dialog.DialogText = "before";
    EXPECT_EQ(TransferCanceledText(),
              "From ship ID#  5 The transfer to ship ID  7 has been canceled by these new transport orders");
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(Shell().Dialog.DialogText, "before");

    Shell().Dialog.PickedId = 0;
    records.WorkShip.PlanetTransfer = {1, 0, 0, 0, 0, 0, 10};
    TransferCanceledText();
    // The earlier hooks go back before the ASSERT, which can leave the test at once; the recorder
    // refers to a list local to it.
    SetNotifyHooks(hooks);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(Shell().Dialog.DialogText, warnings[0]);
    EXPECT_EQ(warnings[0], "From ship ID#  5 The transfer to planet ID  10 has been canceled by these new transport orders");
    Shell().Dialog = {};
}

}  // namespace
}  // namespace vk
