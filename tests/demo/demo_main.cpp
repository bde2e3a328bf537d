// vorkand-demo: lays out a complete program folder made of generated data
// (specification files, pictures, results of a small three-race game in
// game slot 1's result folder) so the program can be tried without a game.
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/demo_game.h"
#include "support/ui/demo_pictures.h"

namespace {

namespace fs = std::filesystem;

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
        if (!vk::test::WriteDemoProgramPictures(program, program / "bmp")) {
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
