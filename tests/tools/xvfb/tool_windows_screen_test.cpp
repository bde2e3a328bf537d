// The finder, the automation window (each page) and the task window on a
// real X server: shown, painted, and every caption fits its control.
#include <QAbstractButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

#include "platform/controls.h"
#include "ships/waypoint_map.h"
#include "store/notes_auto.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"
#include "tools/ui/search_windows.h"
#include "tools/ui/tool_ops.h"

namespace vk {
namespace {

// The room a button, check box or option leaves for its caption.
int CaptionRoom(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    if (qobject_cast<const QPushButton*>(&button)) {
        return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
    }
    const auto element = qobject_cast<const QCheckBox*>(&button) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
    return button.style()->subElementRect(element, &option, &button).width();
}

// Captions of the visible controls that do not fit: "name: caption".
std::vector<std::string> CutCaptions(const QWidget& window) {
    std::vector<std::string> cut;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
        const QString caption = platform::StripAccessMarks(button->text());
        if (QFontMetrics(button->font()).horizontalAdvance(caption) > CaptionRoom(*button)) {
            cut.push_back(button->objectName().toStdString() + ": " + caption.toStdString());
        }
    }
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty() || label->wordWrap()) continue;
        const QFontMetrics metrics(label->font());
        if (metrics.horizontalAdvance(label->text()) > label->contentsRect().width() ||
            metrics.height() > label->contentsRect().height()) {
            cut.push_back(label->objectName().toStdString() + ": " + label->text().toStdString());
        }
    }
    return cut;
}

// Something is drawn: the grabbed picture is not one flat colour.
bool Painted(const QWidget& window) {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
    if (shot.isNull()) return false;
    const QString shots = qEnvironmentVariable("VORKAND_SHOT_DIR");
    if (!shots.isEmpty()) shot.save(shots + "/" + window.objectName() + ".png");
    const QRgb corner = shot.pixel(1, 1);
    for (int y = 0; y < shot.height(); y += 3) {
        for (int x = 0; x < shot.width(); x += 3) {
            if (shot.pixel(x, y) != corner) return true;
        }
    }
    return false;
}

// Waits (within a limit) until the window manager has framed the window, no
// caption is cut and the window is painted: a busy display server gives no
// false fault, and a real one still shows in the checks that follow.
void Settle(const QWidget& window) {
    test::WaitForFrame(window);
    test::WaitFor([&] { return CutCaptions(window).empty() && Painted(window); });
}

TEST(ToolWindowsScreen, EveryWindowIsPaintedAndNoCaptionIsCut) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::ResetProgramState();
    {
        const test::LoadedUniverse loaded(test::Universe::Small(3));

        tools::ShowFinder();
        frmFind& find = frmFind::Default();
        find.lstObject->SetListIndex(0);  // the picked object's buttons and label
        Settle(find);
        EXPECT_EQ(CutCaptions(find), std::vector<std::string>{});
        EXPECT_TRUE(Painted(find));

        tools::ShowAutoCommands();
        frmAuto& automation = frmAuto::Default();
        automation.optGreat->click();
        for (int page = 0; page < 3; ++page) {
            automation.SSTab1->SetTab(page);
            Settle(automation);
            EXPECT_EQ(CutCaptions(automation), std::vector<std::string>{}) << "page " << page;
            EXPECT_TRUE(Painted(automation)) << "page " << page;
        }

        CurrentWaypointState().AuxIndex = 1;
        CurrentNotesAuto().WorkShipAuto.Task[0] = 2;
        tools::ShowTaskWindow();
        frmTask& task = frmTask::Default();
        Settle(task);
        EXPECT_TRUE(task.panNum->isVisibleTo(&task));
        EXPECT_EQ(CutCaptions(task), std::vector<std::string>{});
        EXPECT_TRUE(Painted(task));
        test::UnloadAllWindows();
    }
    test::ResetProgramState();
}

}  // namespace
}  // namespace vk
