// Small pieces the ship windows share: lower-cased key letters, controls
// placed at fixed pixel positions, and the question of the code "HYP".
#pragma once

#include <QRect>
#include <QString>

#include "platform/controls.h"
#include "store/records.h"

namespace vk::shipui {

// The key's character with A..Z lower-cased.
int LowerKey(int keyAscii);

platform::CommandButton* ButtonAt(QWidget* parent, const char* name, const QString& caption, QRect place);
platform::Label* LabelAt(QWidget* parent, const char* name, QRect place, const QString& caption = {});

// A ship whose waypoint lies at hyperjump distance without the code "HYP":
// the player is asked whether to set it. True when the ship now has it.
bool AskHyperjumpCode(ShipRecord& ship);

}  // namespace vk::shipui
