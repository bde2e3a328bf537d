// The demo game's pictures: one drawn picture for every picture number the
// windows ask for (planets, hulls, races and the start-up check's picture),
// each a coloured oval with its number, as "qrx<n>.bmp".
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <filesystem>
#include <string>

namespace vk::test {

inline constexpr int kDemoPictureCount = 300;

inline bool WriteDemoPicture(const std::filesystem::path& file, int number) {
    QImage image(105, 93, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((number * 37) % 360, 160, 120));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.drawEllipse(image.rect().adjusted(10, 6, -10, -6));
    QFont font = painter.font();
    font.setPixelSize(28);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(number));
    painter.end();
    return image.save(QString::fromStdString(file.string()), "BMP");
}

// False when a picture could not be written.
inline bool WriteDemoPictures(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (int n = 0; n <= kDemoPictureCount; ++n) {
        if (!WriteDemoPicture(folder / ("qrx" + std::to_string(n) + ".bmp"), n)) return false;
    }
    return true;
}

}  // namespace vk::test
