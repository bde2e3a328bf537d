// Pictures of a battle for window tests, made here: ship bitmaps drawn as
// simple shapes, the shield and explosion bitmaps, and a picture archive
// holding ship pictures in both of its sets.
#pragma once

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "store/bytes.h"
#include "store/picture_archive.h"
#include "support/temp_dir.h"

namespace vk::test {

// A ship of `width` by `height` on black: a hull in `colour`, pointing right
// (or left), with a lighter bridge.
inline QImage ShipImage(int width, int height, QColor colour, bool pointsRight) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const int tip = pointsRight ? width - 1 : 0, tail = pointsRight ? 0 : width - 1;
    const QPoint hull[] = {{tail, height / 4}, {tip, height / 2}, {tail, 3 * height / 4}};
    painter.drawPolygon(hull, 3);
    painter.setBrush(colour.lighter(160));
    painter.drawEllipse(QPoint(width / 3 + (pointsRight ? 0 : width / 3), height / 2), width / 8, height / 8);
    return image;
}

inline Bytes BitmapBytes(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return Bytes(data.begin(), data.end());
}

inline void WriteBitmap(const std::filesystem::path& file, const QImage& image) { WriteFile(file, BitmapBytes(image)); }

// A shield picture: a ring around the place of a ship.
inline QImage ShieldImage(int size, QColor colour) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(QPen(colour, 2));
    painter.drawEllipse(2, 2, size - 5, size - 5);
    return image;
}

// An archive whose first set holds `first` and whose second set holds
// `second` (picture n of each as given), stored after the tables.
using NumberedPictures = std::vector<std::pair<int, QImage>>;

inline Bytes PictureArchiveBytes(const NumberedPictures& first, const NumberedPictures& second) {
    Bytes archive(1969, 0);
    auto store = [&](PictureSet set, const NumberedPictures& pictures) {
        for (const auto& [n, image] : pictures) {
            const Bytes picture = BitmapBytes(image);
            PutInt32(archive, PictureStartPosition(set, n), static_cast<std::int32_t>(archive.size() + 1));
            PutInt16(archive, PictureLengthPosition(set, n), static_cast<std::int32_t>(picture.size()));
            archive.insert(archive.end(), picture.begin(), picture.end());
        }
    };
    store(PictureSet::First, first);
    store(PictureSet::Second, second);
    return archive;
}

// A picture folder and a program folder for a battle between hull pictures
// `left` and `right`: status pictures, icons in the archive, all six shield
// pictures and the explosions.
inline void WriteBattlePictures(const std::filesystem::path& pictures, const std::filesystem::path& program, int left,
                                int right) {
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(program);
    WriteBitmap(pictures / ("qrx" + std::to_string(left) + ".bmp"), ShipImage(100, 80, QColor(80, 160, 255), true));
    WriteBitmap(pictures / ("qrx" + std::to_string(right) + ".bmp"), ShipImage(100, 80, QColor(255, 160, 60), false));
    for (const char* side : {"l", "r"})
        for (const auto& [size, px] : {std::pair{"s", 44}, std::pair{"m", 54}, std::pair{"l", 64}})
            WriteBitmap(pictures / (std::string(size) + "sh" + side + ".bmp"), ShieldImage(px, QColor(90, 200, 255)));
    for (int n = 1; n <= 6; ++n)
        WriteBitmap(pictures / ("expl" + std::to_string(n) + ".bmp"), ShieldImage(40, QColor(255, 200, 0)));
    WriteBitmap(pictures / "qrx51.bmp", ShieldImage(40, QColor(255, 120, 0)));
    WriteFile(program / kPictureArchiveName,
              PictureArchiveBytes({{left, ShipImage(40, 30, QColor(80, 160, 255), true)}},
                                  {{right, ShipImage(40, 30, QColor(255, 160, 60), false)}}));
}

}  // namespace vk::test
