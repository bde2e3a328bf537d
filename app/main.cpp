// The program: chooses and creates the program folder, loads the settings,
// connects the core's hooks to the windows and opens the first window.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/ansi_text.h"
#include "platform/auto_press.h"
#include "platform/program_folder.h"
#include "shell/ui/frmWarning.h"
#include "shell/ui/window_hooks.h"
#include "ships/ui/ship_screen.h"
#include "store/fatal.h"
#include "store/session.h"
#include "store/settings.h"
#include "turns/ui/frmUnpack.h"

namespace {

struct Options {
    std::optional<std::string> programFolder;
    std::optional<std::string> testFatal;  // raise a fatal error with this text once running
    QStringList testPresses;               // "frmX.cmdY": press cmdY whenever frmX is shown
};

Options ParseOptions(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Client for a turn-based space strategy game"));
    parser.addHelpOption();
    QCommandLineOption folder(QStringLiteral("program-folder"), QStringLiteral("Folder of the program's files."),
                              QStringLiteral("DIR"));
    QCommandLineOption fatal(QStringLiteral("test-fatal"), QStringLiteral("Raise a fatal error (tests)."),
                             QStringLiteral("TEXT"));
    QCommandLineOption press(QStringLiteral("test-press"), QStringLiteral("Press a window's button when shown (tests)."),
                             QStringLiteral("WINDOW.BUTTON"));
    fatal.setFlags(QCommandLineOption::HiddenFromHelp);
    press.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({folder, fatal, press});
    parser.process(app);

    Options options;
    if (parser.isSet(folder)) options.programFolder = parser.value(folder).toStdString();
    if (parser.isSet(fatal)) options.testFatal = vk::platform::ToAnsi(parser.value(fatal));
    options.testPresses = parser.values(press);
    return options;
}

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

void SetUpProgramFolder(const Options& options) {
    const auto folder = vk::platform::ChooseProgramFolder(
        options.programFolder, Environment(vk::platform::kProgramFolderVariable), vk::platform::StandardProgramFolder());
    if (auto error = vk::platform::EnsureFolder(folder)) vk::RaiseFatal("Program folder: " + *error);
    vk::CurrentSession().programFolder = folder;
    vk::ProgramSettings() = vk::LoadSettings(folder);
}

void Start(const Options& options) {
    if (options.testFatal) vk::RaiseFatal(*options.testFatal);
    // The start-up window comes later; until then say where the program keeps its files.
    const QString folder = QString::fromStdString(vk::CurrentSession().programFolder.string());
    vk::ShowWarningWindow("vorkand is ready. Program folder: " + vk::platform::ToAnsi(folder));
    QApplication::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorkand"));
    QApplication::setQuitOnLastWindowClosed(false);
    const Options options = ParseOptions(app);
    for (const QString& press : options.testPresses) {
        const auto parts = press.split(u'.');
        if (parts.size() == 2) vk::platform::PressWhenShown(parts[0], parts[1]);
    }
    vk::InstallWindowHooks();
    vk::InstallUnpackWindow();
    vk::InstallShipScreenProcedures();
    SetUpProgramFolder(options);
    QTimer::singleShot(0, &app, [&options] { Start(options); });
    return app.exec();
}
