// A program folder the start-up accepts, for tests that run the program:
// the pictures (QRX14.BMP and every planet picture), the specification
// files and the settings line with the sum they give.
#pragma once

#include <QImage>
#include <QString>
#include <filesystem>
#include <set>
#include <string>

#include "store/rule_tables.h"
#include "store/settings.h"
#include "store/spec_tables.h"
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

}  // namespace vk::test
