// Filling a list or a drop-down list again without taking what the player
// looks at in it: a list that holds the same lines already is left alone.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/controls.h"

namespace vk::platform {

// One line of a list: its text and its item data.
struct ListLine {
    QString text;
    std::int32_t data = 0;
};

// Whether the list holds exactly these lines, texts and item data.
template <class List>
bool HoldsLines(const List& list, std::span<const ListLine> lines) {
    if (list.ListCount() != static_cast<int>(lines.size())) return false;
    for (int i = 0; i < list.ListCount(); ++i) {
        const ListLine& line = lines[static_cast<std::size_t>(i)];
        if (list.List(i) != line.text || list.ItemData(i) != line.data) return false;
    }
    return true;
}

// Puts the lines in the list (a ListBox or a ComboBox) in place of its own.
// A list that holds them already is left as it is: the line chosen, the
// scroll position and an open drop-down with the line the player stands on
// stay. Returns whether it was filled anew.
template <class List>
bool FillLines(List& list, std::span<const ListLine> lines) {
    if (HoldsLines(list, lines)) return false;
    list.Clear();
    for (const ListLine& line : lines) {
        list.AddItem(line.text);
        list.SetItemData(list.ListCount() - 1, line.data);
    }
    return true;
}

}  // namespace vk::platform
