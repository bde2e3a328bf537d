// Small pieces the fleet, scan and local-map windows share: hooks that may
// be empty, the Home key, lower-cased key letters and
// controls placed at fixed pixel positions.
#pragma once

#include <QRect>
#include <QString>
#include <functional>

#include "platform/controls.h"

namespace vk::shipui {

// Runs a hook when one is installed.
void Run(const std::function<void()>& hook);
// Runs the hook when one is installed, else the fallback (when there is one).
void RunOr(const std::function<void()>& hook, const std::function<void()>& fallback);
// The key's character with A..Z lower-cased.
int LowerKey(int keyAscii);
// Home: the race window and the tool bar come forward when they are visible.
void BringRaceWindowsForward();

platform::CommandButton* ButtonAt(QWidget* parent, const char* name, const QString& caption, QRect place);
platform::Label* LabelAt(QWidget* parent, const char* name, QRect place, const QString& caption = {});

}  // namespace vk::shipui

namespace vk {

// Gives the ship screen's links the visual scan and the fleet screen
// (members another part of the program has set are kept). Run at start-up.
void InstallShipWindowLinks();

}  // namespace vk
