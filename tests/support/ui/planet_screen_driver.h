// Drives the planet screen of a loaded race as a player does (its buttons,
// its keys, clicks on its caption labels) and reads the planet back as the
// planet file holds it, field by field at its byte offsets, with whether the
// checksum file holds the record's byte sum.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <filesystem>
#include <span>

#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "store/bytes.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/records.h"
#include "support/temp_dir.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk::test {

// A planet's money and stock fields as the planet file holds them.
struct StoredPlanetFields {
    std::int16_t mines = 0;        // offset 7
    std::int16_t factories = 0;    // offset 9
    std::int16_t defense = 0;      // offset 11
    std::int32_t duranium = 0;     // offset 21
    std::int32_t supplies = 0;     // offset 33
    std::int32_t megacredits = 0;  // offset 37
    std::int16_t colonistTax = 0;  // offset 65
    std::int16_t nativeTax = 0;    // offset 67
    std::int16_t buildBase = 0;    // offset 83
    bool checksumMatches = false;  // the checksum file holds the record's byte sum
};

class PlanetScreenDriver {
public:
    PlanetScreenDriver(std::filesystem::path gameFolder, int race) : game_(std::move(gameFolder)), race_(race) {}

    // Makes `planetId` current and opens the screen on it.
    frmPlanet& OpenOn(std::int16_t planetId) const {
        planets::MakePlanetCurrent(planetId);
        planets::ShowPlanetScreen();
        return frmPlanet::Default();
    }

    static frmPlanet& Screen() { return frmPlanet::Default(); }
    static void Key(char c) { test::TypeChar(Screen(), c); }
    // A left click on caption label `index` (0 "Mines", 1 "Factories", 2 "Defences", 7 "Supplies" ...).
    static void ClickCaption(int index) { Click(Screen().Label(index)); }
    static void Click(QWidget& target) {
        const QPointF at(2, 2);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, target.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&target, &event);
        }
    }

    static std::int32_t SuppliesSold(std::int16_t planetId) {
        return CurrentRaceTables().planets[static_cast<std::size_t>(planetId)].SuppliesSold;
    }

    // The planet file's whole contents (to show that nothing was written).
    Bytes PlanetFile() const { return ReadFile(game_ / DataFileName(kPlanetFileStem, race_)); }

    StoredPlanetFields Stored(std::int16_t planetId) const {
        const Bytes file = PlanetFile();
        const int k = CurrentRaceTables().planets[static_cast<std::size_t>(planetId)].PlanetRecordIndex;
        const auto record = std::span<const std::uint8_t>(file).subspan(RecordPosition(kPlanetRecordSize, k) - 1,
                                                                        kPlanetRecordSize);
        StoredPlanetFields f;
        // Offsets within the record count from 0; the byte helpers count from 1.
        f.mines = GetInt16(record, 7 + 1);
        f.factories = GetInt16(record, 9 + 1);
        f.defense = GetInt16(record, 11 + 1);
        f.duranium = GetInt32(record, 21 + 1);
        f.supplies = GetInt32(record, 33 + 1);
        f.megacredits = GetInt32(record, 37 + 1);
        f.colonistTax = GetInt16(record, 65 + 1);
        f.nativeTax = GetInt16(record, 67 + 1);
        f.buildBase = GetInt16(record, 83 + 1);
        const Bytes sums = ReadFile(game_ / DataFileName("CONTRL", race_));
        const auto at = ChecksumPosition(RecordKind::Planet, planetId);
        f.checksumMatches =
            at && *at + 3 <= sums.size() && GetInt32(sums, *at) == static_cast<std::int32_t>(ByteSum(record));
        return f;
    }

private:
    std::filesystem::path game_;
    int race_;
};

}  // namespace vk::test
