// The demo game's pictures: one drawn picture for every picture number the
// windows ask for (planets, hulls, races and the start-up check's picture),
// each a coloured oval with its number, as "qrx<n>.bmp"; and the combat
// player's: a small ship for every hull picture number in both sets of the
// picture archive, the shields of both sides in their three sizes and the
// explosions.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QTransform>

#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "store/bytes.h"
#include "store/picture_archive.h"
#include "support/ui/battle_pictures.h"

namespace vk::test {

inline constexpr int kDemoPictureCount = 300;

// The demo's picture of a number: a coloured oval with the number.
inline QImage DemoPicture(int number) {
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
    return image;
}

// A ship of the battle area, on black: a hull in the colour of its picture
// number with its nose towards the enemy, two wings, a bridge and an engine
// glow at the tail. Side 1's ships point right, side 2's left.
inline QImage DemoBattleShip(int number, bool pointsRight) {
    constexpr int kWidth = 48, kHeight = 32;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!pointsRight) painter.setTransform(QTransform(-1, 0, 0, 1, kWidth, 0));
    const QColor hull = QColor::fromHsv((number * 37) % 360, 140, 230);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 170, 40));
    painter.drawEllipse(QPointF(6, 16), 5, 3);  // the engine's glow
    painter.setBrush(hull.darker(140));
    const QPointF wings[] = {{10, 1}, {30, 12}, {30, 20}, {10, 31}, {16, 16}};
    painter.drawPolygon(wings, 5);
    painter.setBrush(hull);
    const QPointF body[] = {{8, 11}, {34, 11}, {46, 16}, {34, 21}, {8, 21}};
    painter.drawPolygon(body, 5);
    painter.setBrush(QColor(200, 240, 255));
    painter.drawEllipse(QPointF(32, 16), 3, 2);  // the bridge
    return image;
}

// An explosion: rings of fire on black.
inline QImage DemoExplosion(int n) {
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor colours[] = {QColor(200, 40, 0), QColor(255, 140, 0), QColor(255, 230, 120)};
    for (int ring = 0; ring < 3; ++ring) {
        painter.setBrush(colours[ring]);
        const double r = 22 - 7 * ring - (n % 3);
        painter.drawEllipse(QPointF(24, 24), r, r * (0.8 + 0.05 * n));
    }
    return image;
}

// A picture as the bytes of its BMP file (none when it cannot be encoded).
inline Bytes BmpBytes(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP")) return {};
    return Bytes(data.begin(), data.end());
}

// One file of the demo's pictures: its folder (the picture folder, or the
// program folder for the archive), its name and its bytes.
struct DemoPictureFile {
    bool inPictureFolder = true;
    std::string name;
    Bytes bytes;
};

// Every picture file of the demo, drawn once a process: the drawing is most
// of what laying out a demo race costs, and every window test lays out one.
inline const std::vector<DemoPictureFile>& DemoPictureFiles() {
    static const std::vector<DemoPictureFile> files = [] {
        std::vector<DemoPictureFile> all;
        for (int n = 0; n <= kDemoPictureCount; ++n)
            all.push_back({true, "qrx" + std::to_string(n) + ".bmp", BmpBytes(DemoPicture(n))});
        NumberedPictures first, second;
        for (int n = 1; n <= kPicturesPerSet; ++n) {
            first.emplace_back(n, DemoBattleShip(n, true));
            second.emplace_back(n, DemoBattleShip(n, false));
        }
        all.push_back({false, std::string(kPictureArchiveName), PictureArchiveBytes(first, second)});
        for (const char* side : {"l", "r"})
            for (const auto& [size, px] : {std::pair{"s", 44}, std::pair{"m", 54}, std::pair{"l", 64}})
                all.push_back({true, std::string(size) + "sh" + side + ".bmp",
                               BmpBytes(ShieldImage(px, QColor(90, 200, 255)))});
        for (int n = 1; n <= 6; ++n)
            all.push_back({true, "expl" + std::to_string(n) + ".bmp", BmpBytes(DemoExplosion(n))});
        return all;
    }();
    return files;
}

// Every picture of the demo's program folder, into the program folder (the
// combat player's archive) and the picture folder (the windows' pictures,
// the shields and the explosions). False when one could not be written.
inline bool WriteDemoProgramPictures(const std::filesystem::path& program, const std::filesystem::path& pictures) {
    std::error_code error;
    std::filesystem::create_directories(pictures, error);
    if (error) return false;
    try {
        for (const DemoPictureFile& file : DemoPictureFiles()) {
            std::ofstream out((file.inPictureFolder ? pictures : program) / file.name, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
            if (file.bytes.empty() || !out.flush()) return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace vk::test
