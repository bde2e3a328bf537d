/*
 * Passes each call to the application's one clipboard, so a QGuiApplication must exist before any
 * of them.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vk::platform {

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }
void SetClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
void ClearClipboard() { QGuiApplication::clipboard()->clear(); }

}  // namespace vk::platform
