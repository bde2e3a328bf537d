// Typed text stands, in every text box of every window: the player types into
// the box with its editing keys (Home, Delete, End, Left and Backspace among
// the characters; into a number box a sign taken back too, a number being
// typed that stands), another program's window becomes active and this one
// again (and, for a window that is not modal, another window of the
// program's own: the race window), and Enter acts on what was typed. What
// was typed counts as the player's throughout (typing_mark.h), also where the
// window rewrote it as it was typed, so that an order elsewhere leaves it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest/QTest>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/ui/frmPlotMineral.h"
#include "combat/ui/frmSIM.h"
#include "platform/controls.h"
#include "platform/text_entry.h"
#include "platform/typing_mark.h"
#include "shell/ui/common_dialogs.h"
#include "shell/ui/frmRace.h"
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmMIssion.h"
#include "store/bytes.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/session.h"
#include "support/ui/activation_switch.h"
#include "support/ui/key_table.h"
#include "support/ui/window_catalogue.h"
#include "support/ui/window_helpers.h"
#include "tools/task_library.h"
#include "tools/ui/frmTask.h"

namespace vk::typed_text_stands_test {

using test::Char;
using test::NamedKey;

// The keys typed into every box, its text selected first as the player
// selects it: each of Home, Delete, End, Left and Backspace leaves another
// text when a window takes it instead of the box.
const std::vector<test::Press>& TypedKeys() {
    static const std::vector<test::Press> keys{Char('1'),
                                              NamedKey(Qt::Key_Home),
                                              Char('0'),
                                              NamedKey(Qt::Key_Delete),  // "01" becomes "0"
                                              NamedKey(Qt::Key_Home),
                                              NamedKey(Qt::Key_End),
                                              Char('3'),
                                              NamedKey(Qt::Key_Left),
                                              NamedKey(Qt::Key_Backspace)};  // "03" becomes "3"
    return keys;
}
constexpr const char* kTyped = "3";  // what the keys leave in a box that takes them all

// The keys typed into the box: into a number box also a sign after the
// number, taken back: "3-" is a number being typed, which stands as typed
// (turned into "0", the Backspace would leave "0").
std::vector<test::Press> KeysFor(const QWidget& box) {
    std::vector<test::Press> keys = TypedKeys();
    if (platform::IsNumberBox(box))
        keys.insert(keys.end(), {NamedKey(Qt::Key_End), Char('-'), NamedKey(Qt::Key_Backspace)});
    return keys;
}

// --- the boxes ------------------------------------------------------------------------

std::string TextOf(const QWidget& box) {
    if (const auto* line = qobject_cast<const QLineEdit*>(&box)) return line->text().toStdString();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(&box)) return lines->toPlainText().toStdString();
    if (const auto* combo = qobject_cast<const QComboBox*>(&box)) return combo->currentText().toStdString();
    return {};
}

QLineEdit* LineOf(QWidget& box) {
    if (auto* combo = qobject_cast<QComboBox*>(&box)) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(&box);
}

void SelectAllOf(QWidget& box) {
    if (QLineEdit* line = LineOf(box)) line->selectAll();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(&box)) lines->selectAll();
}

bool HasSelection(QWidget& box) {
    if (QLineEdit* line = LineOf(box)) return line->hasSelectedText();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(&box)) return lines->textCursor().hasSelection();
    return false;
}

// The box's name, with its index in a control array ("txtGame(3)").
std::string NameOf(const QWidget& box) {
    const auto* control = dynamic_cast<const platform::Control*>(&box);
    const std::string name = box.objectName().toStdString();
    return control && control->Index >= 0 ? name + "(" + std::to_string(control->Index) + ")" : name;
}

// Every control of the window the player types into (an editable combo
// box once, not its line edit as well), in the order the window made them.
std::vector<QWidget*> TextBoxesOf(platform::Form& window) {
    std::vector<QWidget*> boxes;
    for (QWidget* control : window.findChildren<QWidget*>())
        if (platform::IsTextEntry(*control) && !qobject_cast<QComboBox*>(control->parentWidget()))
            boxes.push_back(control);
    return boxes;
}

// Boxes no player types into, with the reason.
struct NotTyped {
    const char* form;
    const char* box;
    const char* why;
};
constexpr NotTyped kNotTyped[] = {
    {"frmRace", "txtLINK", "the companions' link: never shown, their command lines arrive there"},
};

bool IsNotTyped(const platform::Form& window, const QWidget& box) {
    for (const NotTyped& row : kNotTyped)
        if (window.objectName() == QLatin1String(row.form) && box.objectName() == QLatin1String(row.box)) return true;
    return false;
}

// Boxes whose own rule makes another text of the keys.
struct OwnRule {
    const char* form;
    const char* box;
    const char* typed;
    const char* why;
    bool windowsValue = false;  // the window takes each key as a value it shows: the text is its own
};
constexpr OwnRule kOwnRules[] = {
    {"frmSIM", "txtEngine1", "9", "every key sets the engine class; Backspace is no digit, whose 0 becomes 9", true},
    {"frmSIM", "txtEngine2", "9", "every key sets the engine class; Backspace is no digit, whose 0 becomes 9", true},
    {"frmNote", "txtNumber", "03", "the box takes only a planet's id: the Delete that would leave \"0\" is refused"},
    {"frmNoteS", "txtNumber", "03", "the box takes only a ship's id: the Delete that would leave \"0\" is refused"},
};

const OwnRule* OwnRuleOf(const platform::Form& window, const QWidget& box) {
    for (const OwnRule& row : kOwnRules)
        if (window.objectName() == QLatin1String(row.form) && box.objectName() == QLatin1String(row.box)) return &row;
    return nullptr;
}

std::string Expected(const platform::Form& window, const QWidget& box) {
    const OwnRule* rule = OwnRuleOf(window, box);
    return rule ? rule->typed : kTyped;
}

// Whether the box's text counts as the player's typing once typed, also
// where the window rewrote it as it was typed.
bool CountsTyped(const platform::Form& window, const QWidget& box) {
    const OwnRule* rule = OwnRuleOf(window, box);
    return !rule || !rule->windowsValue;
}

// --- reaching a box ----------------------------------------------------------------------

bool Reachable(const platform::Form& window, const QWidget& box) {
    return box.isVisibleTo(&window) && box.isEnabledTo(&window);
}

// Shows what holds the box, as the player does: its tab page, and what the
// window shows only once the player chooses (the simulator's planet or
// second ship, a task and its first cargo row, the extended missions, the
// resource plot's chart that asks for the box).
void Reveal(platform::Form& window, QWidget& box) {
    for (QWidget* page = &box; page && page != &window; page = page->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs) tabs->setCurrentWidget(page);
    }
    if (Reachable(window, box)) return;
    if (auto* sim = dynamic_cast<frmSIM*>(&window)) sim->chkPfg->click();
    if (auto* mission = dynamic_cast<frmMIssion*>(&window); mission && !mission->IsExtendedOpen())
        mission->cmdExt->click();
    if (auto* plot = dynamic_cast<frmPlotMineral*>(&window)) {
        for (int chart = 0; chart < plot->cbCharts->ListCount() && !Reachable(window, box); ++chart)
            plot->cbCharts->SetListIndex(chart);
    }
    if (auto* task = dynamic_cast<frmTask*>(&window)) {
        QTest::mouseClick(&task->taskl(1), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        task->optE(1).click();
    }
}

// The windows another one becomes active in: another program's, and for a
// window that is not modal the race window where it is shown.
std::vector<QWidget*> WindowsAway(platform::Form& window, QWidget& otherProgram) {
    std::vector<QWidget*> away{&otherProgram};
    if (window.IsModalShowing() || !frmRace::IsLoaded()) return away;
    frmRace& race = frmRace::Default();
    if (&race != &window && race.isVisible()) away.push_back(&race);
    return away;
}

// --- Enter ------------------------------------------------------------------------------

ShipRecord StoredShip(std::int16_t id) {
    ReadShip2(CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex);
    return CurrentRecords().WorkShip2;
}

TaskRecord FirstTask() {
    const Session& session = CurrentSession();
    return LoadListedTask(session.gameFolder, session.race, 1);
}

// Where Enter takes the text typed as the window's answer or order: what it
// became. Every other box keeps it (a text of several lines with the line
// break Enter typed).
struct EnterTakes {
    const char* form;
    const char* box;
    std::function<std::string()> taken;
};
const std::vector<EnterTakes>& EnterTaking() {
    static const std::vector<EnterTakes> rows{
        {"frmGetStr", "txtText", [] { return Trim(CurrentRecords().WorkShip.Name); }},  // the ship's new name
        {"frmGetInt", "number", [] { return std::to_string(StoredShip(frmFleet::Default().SelectedShip).Warp); }},
        {"frmFcode", "txtFcode", [] { return Trim(CurrentRecords().WorkShip.FriendlyCode); }},
        {"frmFleet", "txtFcode", [] { return Trim(StoredShip(frmFleet::Default().SelectedShip).FriendlyCode); }},
        {"frmNewPass", "txtPassword", [] { return frmNewPass::Default().Step() == 2 ? std::string(kTyped) : "step 1"; }},
        {"frmTask", "txtTask", [] { return Trim(FirstTask().Name); }},
        {"frmTask", "numBeam", [] { return std::to_string(std::abs(FirstTask().Amounts[0])); }},
    };
    return rows;
}

const EnterTakes* EnterTakesAt(const std::string& form, const std::string& box) {
    for (const EnterTakes& row : EnterTaking())
        if (form == row.form && box == row.box) return &row;
    return nullptr;
}

std::string WithoutLineBreaks(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

bool StillShown(const QPointer<platform::Form>& window) {
    return window && !window->IsUnloaded() && window->isVisible();
}

// Checks left for after the visit: a modal window's caller takes its answer
// once the window's loop has ended.
using Afterwards = std::vector<std::function<void()>>;

// --- the rule --------------------------------------------------------------------------

// Types into the box, makes each window away active and the box's window
// again, and presses Enter. Returns whether the window is still shown.
bool TypeAwayAndEnter(platform::Form& windowRef, QWidget& boxRef, QWidget& otherProgram, Afterwards& afterwards) {
    QPointer<platform::Form> window(&windowRef);
    QPointer<QWidget> box(&boxRef);
    const std::string form = window->objectName().toStdString();
    const std::string boxName = box->objectName().toStdString();
    const std::string name = NameOf(*box);
    SCOPED_TRACE(name);
    Reveal(*window, *box);
    if (!Reachable(*window, *box)) {
        ADD_FAILURE() << name << " is neither shown nor open to typing";
        return StillShown(window);
    }
    if (!test::ActivateWindow(*window)) return StillShown(window);
    box->setFocus(Qt::MouseFocusReason);
    test::ProcessEvents();
    SelectAllOf(*box);
    for (const test::Press& press : KeysFor(*box)) test::Send(*window, press);
    const std::string typed = TextOf(*box);
    EXPECT_EQ(typed, Expected(*window, *box)) << "the box's editing keys reach it";
    const bool countsTyped = CountsTyped(*window, *box);
    EXPECT_EQ(platform::HoldsTypedText(*box), countsTyped) << "what the window rewrote as it was typed counts as typed";

    for (QWidget* away : WindowsAway(*window, otherProgram)) {
        SCOPED_TRACE("away to " + away->objectName().toStdString());
        if (!test::SwitchActivationAwayAndBack(*window, *away)) return StillShown(window);
        test::ProcessEvents();
        if (!box) {
            ADD_FAILURE() << "the box went with the activation";
            return StillShown(window);
        }
        EXPECT_EQ(TextOf(*box), typed) << "what was typed stands";
        EXPECT_EQ(platform::HoldsTypedText(*box), countsTyped) << "and counts as typed";
        EXPECT_EQ(QApplication::focusWidget(), box.data()) << "the box keeps the focus";
        EXPECT_FALSE(HasSelection(*box)) << "nothing selected, to be typed over by the next key";
    }

    test::PressKey(*window, Qt::Key_Return);
    test::ProcessEvents();
    const EnterTakes* takes = EnterTakesAt(form, boxName);
    const auto check = [takes, typed, where = form + " " + name] {
        EXPECT_EQ(takes->taken(), typed) << where << ": Enter takes what was typed";
    };
    if (takes && StillShown(window)) check();
    else if (takes) afterwards.push_back(check);
    else if (!box) ADD_FAILURE() << "Enter closed the window: what it took is not known to the table";
    else EXPECT_EQ(WithoutLineBreaks(TextOf(*box)), typed) << "Enter leaves what was typed";
    return StillShown(window);
}

const test::StartingState& OrdersStanding() {
    static const std::vector<test::StartingState> states = test::StartingStates();
    for (const test::StartingState& state : states)
        if (state.name == "orders standing") return state;
    throw std::logic_error("no starting state with orders standing");
}

// Every text box of every window (the race with orders standing, so that
// typed messages show the message text): a window whose Enter answered it is
// opened fresh again for its next box.
TEST(TypedTextStands, InEveryTextBoxOfEveryWindow) {
    test::DemoRace demo;
    test::OtherProgramWindow other;
    int boxes = 0;
    for (const test::WindowEntry& entry : test::WindowCatalogue()) {
        SCOPED_TRACE(entry.form);
        std::size_t next = 0;  // the window's boxes done
        bool again = true;
        while (again) {
            again = false;
            demo.Load(OrdersStanding());
            if (entry.available && !entry.available()) break;
            Afterwards afterwards;
            const bool visited = test::Visit(entry, [&](platform::Form& shown) {
                QPointer<platform::Form> window(&shown);
                std::vector<QPointer<QWidget>> found;
                for (QWidget* box : TextBoxesOf(shown))
                    if (!IsNotTyped(shown, *box)) found.emplace_back(box);
                while (next < found.size() && StillShown(window)) {
                    QWidget* box = found[next++].data();
                    if (!box) continue;
                    ++boxes;
                    if (!TypeAwayAndEnter(*window, *box, other.window(), afterwards)) again = next < found.size();
                }
                if (StillShown(window)) test::LeaveBy(*window, entry.ways.front());
            });
            test::ProcessEvents();
            for (const auto& check : afterwards) check();
            if (!visited) break;
        }
    }
    EXPECT_GT(boxes, 0);
}

}  // namespace vk::typed_text_stands_test
