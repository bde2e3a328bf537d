// Small pieces the fleet, scan and local-map windows share: lower-cased key
// letters and controls placed at fixed pixel positions.
#pragma once

#include <QRect>
#include <QString>

#include "platform/controls.h"

namespace vk::shipui {

// The key's character with A..Z lower-cased.
int LowerKey(int keyAscii);

platform::CommandButton* ButtonAt(QWidget* parent, const char* name, const QString& caption, QRect place);
platform::Label* LabelAt(QWidget* parent, const char* name, QRect place, const QString& caption = {});

}  // namespace vk::shipui
