// Small helpers the combat windows share to build their controls.
#pragma once

#include <QRect>
#include <QString>

#include "platform/controls.h"

namespace vk::combatui {

// A control of kind C (a label, button, option or check box) with its
// caption, placed in its parent.
template <class C>
C* ControlAt(QWidget* parent, const QString& name, QRect place, const QString& caption = {}) {
    auto* control = new C(parent, name, caption);
    control->setGeometry(place);
    return control;
}

inline platform::Label* LabelAt(QWidget* parent, const QString& name, QRect place, const QString& caption = {}) {
    return ControlAt<platform::Label>(parent, name, place, caption);
}

// A check box's key: checked becomes unchecked, anything else checked.
inline void Invert(platform::CheckBox& box) { box.SetValue(box.Value() == 1 ? 0 : 1); }

}  // namespace vk::combatui
