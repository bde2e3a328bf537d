// The system clipboard's text.
#pragma once

#include <QString>

namespace vk::platform {

QString ClipboardText();
void SetClipboardText(const QString& text);
void ClearClipboard();

}  // namespace vk::platform
