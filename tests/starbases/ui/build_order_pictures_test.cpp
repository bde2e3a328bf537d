// The build order window's picture reads (its race's picture, a hull's
// picture, the hull factory's) show only a regular picture file within the
// size limit: a FIFO, a folder, a device, a file beyond the limit and the
// rest show none, no FIFO is opened and no file changes.
#include <gtest/gtest.h>

#include <memory>

#include "starbases/base_fixture.h"
#include "support/ui/build_order_pictures.h"
#include "support/ui/program_state.h"

namespace vk {
namespace build_order_pictures_test {

class BuildOrderPictures : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override { UnloadAndReset(); }

    void UnloadAndReset() {
        test::UnloadAllWindows();
        race_.reset();
        test::ResetProgramState();
    }

    std::unique_ptr<test::CargoRace> race_;
};

TEST_F(BuildOrderPictures, EachReadShowsOnlyARegularPictureFileWithinTheLimit) {
    test::ExpectOnlyPictureFilesShown(test::BuildOrderPictureReads(race_), [this] { UnloadAndReset(); });
}

}  // namespace build_order_pictures_test
}  // namespace vk
