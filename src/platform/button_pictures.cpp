/*
 * Hands out icons from two caches, one keyed by the standard picture and one by the sign's text,
 * and puts them on buttons. A lookup that misses makes the icon and stores it; callers get a QIcon
 * that shares the stored picture data. The store is made at first use, which has to come while the
 * QApplication exists, since both the style and the pixmaps need it.
 */
#include "platform/button_pictures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <map>
#include <memory>

namespace vk::platform {
namespace {

// The pictures made so far; released with the application, while the
// pixmaps in them can still be freed.
struct PictureStore {
    std::map<ButtonPicture, QIcon> standard;
    QHash<QString, QIcon> signs;
};

std::unique_ptr<PictureStore>& StoreSlot() {
    static std::unique_ptr<PictureStore> store;
    return store;
}

PictureStore& Store() {
    std::unique_ptr<PictureStore>& store = StoreSlot();
    if (!store) {
        store = std::make_unique<PictureStore>();
        // Registered once for each store made; the routine runs as the application object is
        // destroyed and leaves the slot null.
        qAddPostRoutine([] { StoreSlot().reset(); });
    }
    return *store;
}

QStyle::StandardPixmap StandardPixmapOf(ButtonPicture picture) {
    switch (picture) {
    case ButtonPicture::Close: return QStyle::SP_DialogCloseButton;
    case ButtonPicture::Back: return QStyle::SP_ArrowBack;
    case ButtonPicture::Previous: return QStyle::SP_ArrowLeft;
    case ButtonPicture::Next: return QStyle::SP_ArrowRight;
    case ButtonPicture::Down: return QStyle::SP_ArrowDown;
    case ButtonPicture::NormalSize: return QStyle::SP_TitleBarNormalButton;
    case ButtonPicture::Panel: return QStyle::SP_FileDialogDetailedView;
    }
    // Reached only by a value outside the enumeration. Without a default case the compiler can
    // warn of a new picture that has no case.
    return QStyle::SP_CustomBase;
}

QIcon DrawSign(const QString& sign) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setBold(true);
    // "S" is drawn 16 pixels high, "<>" only 10, to leave room for its width in the 24-pixel
    // square.
    font.setPixelSize(sign.size() > 1 ? 10 : 16);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, sign);
    return QIcon(pixmap);
}

}  // namespace

QIcon Picture(ButtonPicture picture) {
    auto& standard = Store().standard;
    auto found = standard.find(picture);
    if (found == standard.end())
        found = standard.emplace(picture, QApplication::style()->standardIcon(StandardPixmapOf(picture))).first;
    return found->second;
}

QIcon SignPicture(const QString& sign) {
    auto& signs = Store().signs;
    auto found = signs.find(sign);
    if (found == signs.end()) found = signs.insert(sign, DrawSign(sign));
    return found.value();
}

void ShowPicture(QAbstractButton& button, const QIcon& picture, const QString& meaning, MeaningAsTip tip) {
    button.setText(QString());
    button.setIcon(picture);
    button.setAccessibleName(meaning);
    // With No, a tool tip the button already has stays as it is.
    if (tip == MeaningAsTip::Yes) button.setToolTip(meaning);
}

void ShowPicture(QAbstractButton& button, ButtonPicture picture, const QString& meaning, MeaningAsTip tip) {
    ShowPicture(button, Picture(picture), meaning, tip);
}

}  // namespace vk::platform
