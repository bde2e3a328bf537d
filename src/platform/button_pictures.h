// The pictures of the picture buttons (buttons that show a picture instead of
// a caption): a close mark, arrows, the normal-size sign and small drawn
// letter signs. Each picture is made once in a run and shared by every button
// that shows it, so that windows made again and again (the race window at
// every race load) add no pictures of their own.
#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QString>

namespace vk::platform {

enum class ButtonPicture {
    Close,       // a close mark
    Back,        // back to where the player came from
    Previous,    // an arrow to the left
    Next,        // an arrow to the right
    Down,        // an arrow down
    NormalSize,  // the window back to its normal size
    Panel,       // a panel of controls brought forward
};

// The picture, from the style's standard icons, made on first use.
QIcon Picture(ButtonPicture picture);

// A drawn sign of one or two characters ("S", "<>"), made once per sign.
QIcon SignPicture(const QString& sign);

// Whether a picture button's meaning is also its tool tip.
enum class MeaningAsTip { Yes, No };

// Makes `button` a picture button: the picture instead of a caption, and
// `meaning` (what the button does) as the name a screen reader reads and,
// unless `tip` says no, as its tool tip.
void ShowPicture(QAbstractButton& button, const QIcon& picture, const QString& meaning,
                 MeaningAsTip tip = MeaningAsTip::Yes);

// The same with one of the standard pictures.
void ShowPicture(QAbstractButton& button, ButtonPicture picture, const QString& meaning,
                 MeaningAsTip tip = MeaningAsTip::Yes);

}  // namespace vk::platform
