/*
 * Builds controls at given rectangles and asks the hyperjump question, in which the ship record is
 * changed through AcceptHyperjump only after a Yes.
 */
#include "ships/ui/ship_window_parts.h"

#include "platform/message_box.h"
#include "ships/ship_display.h"
#include "ships/ship_orders.h"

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

// The ship is tested before the box opens, so a ship that OffersHyperjump refuses raises no
// question. False covers both cases, no offer and an answer other than Yes.
bool AskHyperjumpCode(ShipRecord& ship) {
    if (!OffersHyperjump(ship)) return false;
    const auto answer = platform::MsgBox(
        QStringLiteral("Possible Hyperjump detected.\r\nShould we set your friendly code to HYP?"),
        platform::MsgButtons::YesNo, platform::MsgIcon::None);
    if (answer != platform::MsgAnswer::Yes) return false;
    AcceptHyperjump(ship);
    return true;
}

}  // namespace vk::shipui
