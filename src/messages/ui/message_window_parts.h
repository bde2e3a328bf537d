// Small pieces the message and note windows share: the fixed-pitch font of
// the message boxes, a box width in text columns, and controls that keep
// their place in a layout while hidden.
#pragma once

#include <QFont>
#include <QWidget>

namespace vk::messageui {

// "Courier New", or the system's fixed-pitch font where it is missing.
QFont FixedPitchFont();
// The width that shows `columns` characters of the widget's font, with its frame.
int TextColumnsWidth(const QWidget& widget, int columns);
// A control whose place stays empty while it is hidden.
void KeepPlaceWhenHidden(QWidget& widget);

}  // namespace vk::messageui
