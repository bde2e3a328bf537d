// A loaded race for the automation batches' tests, with what the batches
// wrote read back from the files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "support/temp_dir.h"
#include "support/universe_builder.h"
#include "tools/automation_frame.h"

namespace vk::test {

// file() and saveTask() use this number whatever universe was passed in, so a test has to build
// its universe for race 3.
inline constexpr int kAutoRace = 3;

class AutomationRaceFixture {
public:
    explicit AutomationRaceFixture(const Universe& universe)
        : loaded_(std::make_unique<LoadedUniverse>(universe)) {
        // The lambda keeps this, which stays valid because the unique_ptr member and the declared
        // destructor leave the class neither copyable nor movable. The other three hooks are
        // empty.
        previousHooks_ = SetNotifyHooks({[this](const std::string& text) { warnings.push_back(text); }, {}, {}, {}});
        // Set after loaded_ is built, so a value put there by loading cannot win.
        CurrentPreferences().TransportSafetyOption = 0;
    }
    // The body runs before the members are destroyed, so the hook that writes to warnings is gone
    // before the vector is.
    ~AutomationRaceFixture() { SetNotifyHooks(previousHooks_); }

    const std::filesystem::path& game() const { return loaded_->gameFolder(); }
    AutomationRace race() const { return LoadedAutomationRace(); }

    std::filesystem::path file(const char* stem) const { return game() / RaceFileName(stem, kAutoRace, ".DAT"); }

    // The records of a file by id.
    std::map<int, ShipRecord> shipsOnDisk() const { return byId(ReadRecordFile<ShipRecord>(file(kShipFileStem))); }
    std::map<int, PlanetRecord> planetsOnDisk() const {
        return byId(ReadRecordFile<PlanetRecord>(file(kPlanetFileStem)));
    }
    std::map<int, StarbaseRecord> basesOnDisk() const {
        return byId(ReadRecordFile<StarbaseRecord>(file(kStarbaseFileStem)));
    }
    // Reads through the slot already open in the current records, while the maps above read their
    // files by path.
    ShipAutoRecord shipAutoOnDisk(int id) const { return ReadShipAuto(CurrentRecords().slots[DataSlot::Auto], id); }
    AutoBuildRecord autoBuildOnDisk(int id) const {
        return ReadAutoBuild(CurrentRecords().slots[DataSlot::Auto], id);
    }

    void setShipAuto(int id, const ShipAutoRecord& record) const {
        // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: the
        // calling test runs on, marked as failed.
        ASSERT_TRUE(WriteShipAutoRecord(CurrentRecords().slots[DataSlot::Auto], id, record));
    }
    void setAutoBuild(int id, const AutoBuildRecord& record) const {
        ASSERT_TRUE(WriteAutoBuildRecord(CurrentRecords().slots[DataSlot::Auto], id, record));
    }
    void saveTask(int n, const TaskRecord& task) const { ASSERT_TRUE(SaveTask(game(), kAutoRace, n, task)); }

    // Opens a data-file slot again for reading only, as for a race whose
    // file cannot be written.
    void makeReadOnly(DataSlot slot) const {
        RandomAccessFile& f = CurrentRecords().slots[slot];
        // A copy, because the path is needed again after the file is closed.
        const auto path = f.path();
        f.close();
        ASSERT_TRUE(f.openForReading(path));
    }

    std::vector<std::string> warnings;

private:
    template <class Record>
    static std::map<int, Record> byId(const std::optional<RecordFile<Record>>& file) {
        // A file that could not be read gives an empty map, the same as one without records; of
        // two records with one id the later stays.
        std::map<int, Record> out;
        if (file)
            for (const auto& r : file->records) out[r.Id] = r;
        return out;
    }

    std::unique_ptr<LoadedUniverse> loaded_;
    NotifyHooks previousHooks_;
};

// Entry k (1..6) of an automation record switched on at (x, y).
inline void SetEntry(ShipAutoRecord& r, int k, std::int16_t x, std::int16_t y, std::int16_t popDelete = 0,
                     std::int16_t task = 0, std::int16_t mission = 0, const std::string& code = "   ") {
    // Entry 1 is index 0. A k of 0 would wrap to a huge index, so k has to start at 1.
    const auto i = static_cast<std::size_t>(k - 1);
    r.On[i] = 1;
    r.X[i] = x;
    r.Y[i] = y;
    r.PopDelete[i] = popDelete;
    r.Task[i] = task;
    r.Mission[i] = mission;
    r.FriendlyCode[i] = code;
}

}  // namespace vk::test
