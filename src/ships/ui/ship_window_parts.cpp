#include "ships/ui/ship_window_parts.h"

namespace vk::shipui {

int LowerKey(int keyAscii) { return keyAscii >= 'A' && keyAscii <= 'Z' ? keyAscii + ('a' - 'A') : keyAscii; }

platform::CommandButton* ButtonAt(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* button = new platform::CommandButton(parent, name, caption);
    button->setGeometry(place);
    return button;
}

platform::Label* LabelAt(QWidget* parent, const char* name, QRect place, const QString& caption) {
    auto* label = new platform::Label(parent, name, caption);
    label->setGeometry(place);
    return label;
}

}  // namespace vk::shipui
