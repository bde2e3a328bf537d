// The picture buttons' pictures are made once in a run and handed out again:
// the same picture (the same cache key) at every call and on every button
// that shows it, so that windows made again and again add no pictures.
#include <gtest/gtest.h>

#include <QIcon>
#include <QPushButton>
#include <QString>

#include "platform/button_pictures.h"

namespace vk {
namespace button_pictures_test {

using platform::ButtonPicture;

constexpr ButtonPicture kEveryPicture[] = {
    ButtonPicture::Close, ButtonPicture::Back,       ButtonPicture::Previous, ButtonPicture::Next,
    ButtonPicture::Down,  ButtonPicture::NormalSize, ButtonPicture::Panel,
};

TEST(ButtonPictures, AStandardPictureIsHandedOutAgainNotMadeAnew) {
    for (const ButtonPicture picture : kEveryPicture) {
        SCOPED_TRACE(static_cast<int>(picture));
        const QIcon first = platform::Picture(picture);
        EXPECT_FALSE(first.isNull());
        EXPECT_EQ(platform::Picture(picture).cacheKey(), first.cacheKey());
    }
}

TEST(ButtonPictures, ASignIsDrawnOncePerSign) {
    const QIcon s = platform::SignPicture(QStringLiteral("S"));
    const QIcon both = platform::SignPicture(QStringLiteral("<>"));
    EXPECT_FALSE(s.isNull());
    EXPECT_EQ(platform::SignPicture(QStringLiteral("S")).cacheKey(), s.cacheKey());
    EXPECT_EQ(platform::SignPicture(QStringLiteral("<>")).cacheKey(), both.cacheKey());
    EXPECT_NE(both.cacheKey(), s.cacheKey()) << "another sign, another picture";
}

// Buttons made one after another, as a window made again makes them, show
// one picture between them.
TEST(ButtonPictures, ButtonsShowingAPictureShareIt) {
    QPushButton first, second, signed1, signed2;
    platform::ShowPicture(first, ButtonPicture::Back, QStringLiteral("Back"));
    platform::ShowPicture(second, ButtonPicture::Back, QStringLiteral("Back"));
    platform::ShowPicture(signed1, platform::SignPicture(QStringLiteral("T")), QStringLiteral("Tool"));
    platform::ShowPicture(signed2, platform::SignPicture(QStringLiteral("T")), QStringLiteral("Tool"));
    EXPECT_EQ(second.icon().cacheKey(), first.icon().cacheKey());
    EXPECT_EQ(signed2.icon().cacheKey(), signed1.icon().cacheKey());
}

}  // namespace button_pictures_test
}  // namespace vk
