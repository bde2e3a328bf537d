// The control panel's description of the selected object: its texts and
// which of the panel's buttons show, from the selection and from what stands
// exactly at the cursor.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "chart/chart_scene.h"
#include "chart/chart_view.h"
#include "store/records.h"

namespace vk {

struct ObjectDescription {
    std::string lblXY, lblOBJ, lblClass, lblID, lblSpeed, lblInfo1, lblInfo2, lblInfo3;
    bool cmdPlanet = false, cmdShip = false, cmdSBase = false, cmdFact = false;
    bool cmdScan = false, cmdSurvey = false, cmdUp = false, cmdNotes = false, ledNOTE = false;
    std::optional<bool> cmdColor;             // nothing: keeps its state
    std::optional<std::string> scanCaption;   // nothing: keeps its caption
    std::optional<std::string> scanTag;

    bool operator==(const ObjectDescription&) const = default;
};

// What the description reads besides the scene.
struct DescribeSources {
    std::function<std::optional<ShipRecord>(std::int32_t shipId)> ownShip;  // the own ship's record
    std::function<std::string(std::int32_t hull)> hullName;                  // 30 characters
    std::function<bool(int kind, std::int32_t id)> hasNote;                 // kind 1 planet, 2 ship
};

ObjectDescription DescribeSelection(const ChartScene& scene, const ChartViewState& view, const DescribeSources& sources);

// The storm's strength name by voltage.
std::string StormStrength(std::int32_t voltage);

}  // namespace vk
