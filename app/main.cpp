// The program: checks for a display, chooses and creates the program folder,
// loads the settings, keeps to one running copy, connects the core's hooks
// to the windows, sound and help, and opens the start-up window.
#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

#include "platform/ansi_text.h"
#include "platform/auto_press.h"
#include "platform/c_numbers.h"
#include "platform/form.h"
#include "platform/desktop_help.h"
#include "platform/display_check.h"
#include "platform/end_actions.h"
#include "platform/end_watchdog.h"
#include "platform/operations.h"
#include "platform/program_folder.h"
#include "platform/sdl_audio.h"
#include "platform/session_bus.h"
#include "platform/single_copy.h"
#include "platform/termination_signals.h"
#include "shell/sound.h"
#include "shell/startup.h"
#include "shell/ui/exit_sequence.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/window_hooks.h"
#include "store/fatal.h"
#include "store/session.h"
#include "store/settings.h"
#include "turns/ui/frmUnpack.h"

namespace {

constexpr int kNoDisplayExitCode = 2;
// Past this the end on a termination signal ends the program whatever still
// waits (a window that asks something of a player who has logged out) and
// whatever the main thread is doing.
constexpr std::chrono::milliseconds kSignalEndDeadline{8000};
constexpr char kForcedEndText[] = "vorkand: the program did not end in time after it was asked to; it ends now.\n";

struct Options {
    std::optional<std::string> programFolder;
    std::optional<std::string> testFatal;  // raise a fatal error with this text once running
    QStringList testPresses;               // "frmX.cmdY": press cmdY whenever frmX is shown
    QStringList testKeys;                  // "frmX.c": type c into frmX once start-up is done
    bool testTrace = false;                // report windows shown and hidden on standard output
    bool testOperations = false;           // list the window operations and end
    std::optional<std::string> testMusic;  // play this music file once running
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
    QCommandLineOption key(QStringLiteral("test-key"), QStringLiteral("Type a key into a window after start-up (tests)."),
                           QStringLiteral("WINDOW.KEY"));
    QCommandLineOption trace(QStringLiteral("test-trace"), QStringLiteral("Report windows shown and hidden (tests)."));
    QCommandLineOption operations(QStringLiteral("test-operations"),
                                  QStringLiteral("List the operations between windows and end (tests)."));
    QCommandLineOption music(QStringLiteral("test-music"), QStringLiteral("Play a music file once running (tests)."),
                             QStringLiteral("FILE"));
    for (QCommandLineOption* hidden : {&fatal, &press, &key, &trace, &operations, &music})
        hidden->setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({folder, fatal, press, key, trace, operations, music});
    parser.process(app);

    Options options;
    if (parser.isSet(folder)) options.programFolder = parser.value(folder).toStdString();
    if (parser.isSet(fatal)) options.testFatal = vk::platform::ToAnsi(parser.value(fatal));
    options.testPresses = parser.values(press);
    options.testKeys = parser.values(key);
    options.testTrace = parser.isSet(trace);
    options.testOperations = parser.isSet(operations);
    if (parser.isSet(music)) options.testMusic = parser.value(music).toStdString();
    return options;
}

void SetUpProgramFolder(const Options& options) {
    const auto folder = vk::platform::ChooseProgramFolder(options.programFolder,
                                                          vk::platform::ProcessEnvironment(vk::platform::kProgramFolderVariable),
                                                          vk::platform::StandardProgramFolder());
    if (auto error = vk::platform::EnsureFolder(folder)) vk::RaiseFatal("Program folder: " + *error);
    vk::CurrentSession().programFolder = folder;
    std::string problem;
    if (const std::string notice = vk::SettingsSpellingNotice(folder); !notice.empty())
        std::fprintf(stderr, "vorkand: %s\n", notice.c_str());
    vk::ProgramSettings() = vk::LoadSettings(folder, &problem);
    if (!problem.empty()) vk::RaiseFatal(vk::UnreadableSettingsText(problem));
}

// --- scripted runs (tests drive the real program through these) --------------

std::optional<std::pair<QString, QString>> SplitTarget(const QString& target) {
    const qsizetype dot = target.indexOf(u'.');
    if (dot <= 0 || dot + 1 >= target.size()) return std::nullopt;
    return std::pair{target.left(dot), target.mid(dot + 1)};
}

vk::platform::Form* VisibleForm(const QString& name) {
    for (vk::platform::Form* form : vk::platform::LoadedForms()) {
        if (form->objectName() == name && form->isVisible()) return form;
    }
    return nullptr;
}

void TypeKey(vk::platform::Form& form, QChar key) {
    QWidget* target = form.focusWidget() ? form.focusWidget() : &form;
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
    QApplication::sendEvent(target, &press);
}

// Keys for windows that are showing when start-up ends. (The presses need
// nothing here: each is made as its window shows, once the button takes
// it, PressWhenShown.)
void TypeKeysAfterStartUp(const Options& options) {
    for (const QString& key : options.testKeys) {
        const auto target = SplitTarget(key);
        if (vk::platform::Form* form = target ? VisibleForm(target->first) : nullptr) TypeKey(*form, target->second.front());
    }
}

class WindowTrace : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool shown = event->type() == QEvent::Show;
        if (!shown && event->type() != QEvent::Hide) return false;
        const char* kind = qobject_cast<vk::platform::Form*>(watched) ? ""
                           : qobject_cast<QDialog*>(watched)          ? "dialog "
                                                                      : nullptr;
        if (!kind) return false;
        std::printf("%s %s%s\n", shown ? "shown" : "hidden", kind, watched->objectName().toLocal8Bit().constData());
        std::fflush(stdout);
        return false;
    }
};

void ReportPress(const QString& formName, const QString& controlName) {
    std::printf("pressed %s.%s\n", formName.toLocal8Bit().constData(), controlName.toLocal8Bit().constData());
    std::fflush(stdout);
}

// One line per operation of the program: its name and "window" or "least".
void ListOperations() {
    for (const vk::operations::Operation& op : vk::operations::All()) {
        std::printf("%s %s\n", op.name, op.form == vk::operations::Form::LeastForm ? "least" : "window");
    }
    std::fflush(stdout);
}

// Log-out and shut-down: the race and the lists are left in order, then the
// program ends; the watchdog's deadline, started as the signal came, makes
// sure it does.
void EndOnSignal() {
    vk::EndOnTerminationSignal();
}

// The watchdog's end, on its own thread: says so and ends at once.
void ForcedEnd() {
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kForcedEndText, sizeof kForcedEndText - 1);
    vk::platform::ForceProgramEnd(vk::kExitCodeNormal);
}

void Start(const Options& options) {
    if (options.testFatal) vk::RaiseFatal(*options.testFatal);
    if (options.testMusic && vk::Sound().Audio) vk::Sound().Audio->StartMusic(*options.testMusic);
    vk::frmMain::Default();
    TypeKeysAfterStartUp(options);
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto missing = vk::platform::MissingDisplay(argc, argv, vk::platform::ProcessEnvironment)) {
        std::fprintf(stderr, "%s\n", missing->c_str());
        return kNoDisplayExitCode;
    }
    // Before Qt makes its first D-Bus connection.
    vk::platform::StartNoSessionBus();
    QApplication app(argc, argv);
    vk::platform::UseCNumbers();
    QApplication::setApplicationName(QStringLiteral("vorkand"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Watched before anything is made that the end must clean up (the
    // sockets), and before sound starts its threads, on the main thread.
    vk::platform::EndWatchdog watchdog(kSignalEndDeadline, ForcedEnd);
    vk::platform::TerminationSignals endSignals;
    QObject::connect(&endSignals, &vk::platform::TerminationSignals::Arrived, &endSignals, [] { EndOnSignal(); });

    const Options options = ParseOptions(app);
    if (options.testOperations) {
        ListOperations();
        return 0;
    }
    for (const QString& press : options.testPresses) {
        if (const auto target = SplitTarget(press)) vk::platform::PressWhenShown(target->first, target->second);
    }
    WindowTrace trace;
    if (options.testTrace) {
        app.installEventFilter(&trace);
        vk::platform::ReportPresses(ReportPress);
    }
    vk::InstallWindowHooks();
    vk::InstallUnpackWindow();
    SetUpProgramFolder(options);

    vk::platform::SingleCopy singleCopy;
    if (singleCopy.ClaimFor(vk::CurrentSession().programFolder) == vk::platform::SingleCopy::Claim::Second) {
        std::printf("vorkand is already running for this program folder; its window was brought forward.\n");
        return 0;
    }
    QObject::connect(&singleCopy, &vk::platform::SingleCopy::ComeForward, &vk::platform::BringProgramForward);
    // Only this copy works in the program folder now: what runs that were
    // killed left there goes.
    vk::RemoveLeftoversOfEndedRuns(vk::CurrentSession().programFolder);

    vk::platform::SdlAudio audio;
    vk::platform::DesktopHelp help;
    vk::Sound().Audio = &audio;
    vk::Sound().Help = &help;
    vk::InstallSoundHook();

    QTimer::singleShot(0, &app, [&options] { Start(options); });
    return app.exec();
}
