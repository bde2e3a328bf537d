/*
 * Pushes Qt's wait cursor at construction and pops it at destruction, so instances nest.
 */
#include "platform/hourglass.h"

#include <QCursor>
#include <QGuiApplication>

namespace vk::platform {

Hourglass::Hourglass() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
Hourglass::~Hourglass() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace vk::platform
