// vorkand-demo: lays out a complete program folder made of generated data
// (specification files, pictures, results of a small three-race game in
// game slot 1's result folder) so the program can be tried without a game.
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/demo_game.h"

namespace {

namespace fs = std::filesystem;

// Every picture number the windows ask for: planets, hulls, races and the
// start-up check's picture lie below this.
constexpr int kPictureCount = 300;

bool WritePicture(const fs::path& file, int number) {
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

bool WritePictures(const fs::path& folder) {
    fs::create_directories(folder);
    for (int n = 0; n <= kPictureCount; ++n) {
        if (!WritePicture(folder / ("qrx" + std::to_string(n) + ".bmp"), n)) return false;
    }
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: vorkand-demo --program DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--program") return Usage();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const fs::path program = fs::absolute(argv[2]);
    try {
        vk::test::WriteDemoGame(program);
        if (!WritePictures(program / "bmp")) {
            std::fprintf(stderr, "vorkand-demo: cannot write the pictures in %s\n", (program / "bmp").c_str());
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorkand-demo: %s\n", error.what());
        return 1;
    }
    std::printf("Demo program folder laid out in %s\n", program.c_str());
    return 0;
}
