// A program folder the start-up accepts, for tests that run the program:
// the pictures (QRX14.BMP and every planet picture), the specification
// files and the settings line with the sum they give.
#pragma once

#include <QImage>
#include <QString>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "shell/game_slots.h"
#include "store/rule_tables.h"
#include "store/settings.h"
#include "store/spec_tables.h"
#include "support/result_writer.h"
#include "support/spec_builder.h"
#include "support/temp_dir.h"

namespace vk::test {

inline void WriteTestBitmap(const std::filesystem::path& file) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.save(QString::fromStdString(file.string()), "BMP");
}

inline void MakeStartableProgramFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "bmp");
    WriteTestBitmap(folder / "bmp" / "QRX14.BMP");
    std::set<int> pictures;
    for (int n = 0; n <= 500; ++n) pictures.insert(PlanetPictureNo(static_cast<std::int16_t>(n)));
    for (int p : pictures) WriteTestBitmap(folder / "bmp" / ("QRX" + std::to_string(p) + ".bmp"));
    SpecFileSet::Standard().writeAll(folder);
    WriteFile(folder / kSettingsFileName,
              std::string(kSpecFileSumKey) + "=" + std::to_string(SpecFileCheckSum(folder)) + "\n");
}

// A startable program folder whose game slot 1 plays race 1, with the
// result and turn folders given; the result folder holds race 1's result of
// turn 8 with the timestamp `stamp`.
inline void MakeSlotOneWithAResult(const std::filesystem::path& program, const std::filesystem::path& results,
                                   const std::filesystem::path& turns, const std::string& stamp) {
    MakeStartableProgramFolder(program);
    ASSERT_FALSE(InitGameSlots(program).has_value());
    GameSlotRecord slot = DefaultSlotRecord(1);
    slot.ResultFolder = PadText(results.string(), kSlotFolderLength);
    slot.TurnFolder = PadText(turns.string(), kSlotFolderLength);
    slot.RacePlayed[0] = kRacePlayed;
    ASSERT_TRUE(WriteSlotRecord(program, 1, slot));
    ResultSpec spec = FullResultSpec(3, 2, 1, 1, 1);
    spec.player = 1;
    spec.timestamp = stamp;
    spec.turnNumber = 8;
    WriteFile(results / "PLAYER1.RST", BuildResult(spec).bytes);
}

}  // namespace vk::test
