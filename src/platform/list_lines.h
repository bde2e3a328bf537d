// Filling a list or a drop-down list again without taking what the player
// looks at in it: a list that holds the same lines already is left alone,
// and a list whose lines stand for objects keeps the object chosen.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/controls.h"

namespace vk::platform {

// One line of a list: its text and its item data.
struct ListLine {
    QString text;
    std::int32_t data = 0;
};

// What a list filled with other lines keeps of the player's view.
enum class KeepBy {
    // Only a list that holds exactly the new lines stays as it is; any other
    // is filled anew and the caller chooses its line.
    Lines,
    // Each line stands for the object its item data names (a ship by its
    // id), whatever its text says of it. Lines for the same objects in the
    // same order take their new texts in place (the line chosen, the scroll
    // position and an open drop-down stay); otherwise the list is filled
    // anew with the object chosen before still chosen, or none when it is
    // gone.
    ItemData,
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

// Whether the list holds lines with these item data, in this order.
template <class List>
bool HoldsItems(const List& list, std::span<const ListLine> lines) {
    if (list.ListCount() != static_cast<int>(lines.size())) return false;
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.ItemData(i) != lines[static_cast<std::size_t>(i)].data) return false;
    return true;
}

// The line with this item data, or -1.
template <class List>
int LineOfItem(const List& list, std::optional<std::int32_t> data) {
    if (!data) return -1;
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.ItemData(i) == *data) return i;
    return -1;
}

// Puts the lines in the list (a ListBox or a ComboBox) in place of its own.
// A list that holds them already is left as it is: the line chosen, the
// scroll position and an open drop-down with the line the player stands on
// stay. Other lines are kept as `keep` says. Returns whether the list's
// lines changed. Code choosing a line raises the list's click, as ever:
// the caller holds the list's NoLoop.
template <class List>
bool FillLines(List& list, std::span<const ListLine> lines, KeepBy keep = KeepBy::Lines) {
    if (HoldsLines(list, lines)) return false;
    const bool byItem = keep == KeepBy::ItemData;
    if (byItem && HoldsItems(list, lines)) {
        for (int i = 0; i < list.ListCount(); ++i) {
            const QString& text = lines[static_cast<std::size_t>(i)].text;
            if (list.List(i) != text) list.SetList(i, text);
        }
        return true;
    }
    std::optional<std::int32_t> chosen;
    if (byItem && list.ListIndex() >= 0) chosen = list.ItemData(list.ListIndex());
    list.Clear();
    for (const ListLine& line : lines) {
        list.AddItem(line.text);
        list.SetItemData(list.ListCount() - 1, line.data);
    }
    if (byItem) list.SetListIndex(LineOfItem(list, chosen));
    return true;
}

}  // namespace vk::platform
