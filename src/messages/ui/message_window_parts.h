// Small pieces the message and note windows share: the fixed-pitch font of
// the message boxes, a box width in text columns, controls that keep their
// place in a layout while hidden, and a stored text as a box shows it.
#pragma once

#include <string>

#include <QFont>
#include <QString>
#include <QWidget>

namespace vk::messageui {

// "Courier New", or the system's fixed-pitch font where it is missing.
QFont FixedPitchFont();
// The width that shows `columns` characters of the widget's font, with its frame.
int TextColumnsWidth(const QWidget& widget, int columns);
// A control whose place stays empty while it is hidden.
void KeepPlaceWhenHidden(QWidget& widget);

// A single-byte text with CR LF (or CR) line breaks as a text box shows it.
QString BoxText(const std::string& bytes);

}  // namespace vk::messageui
