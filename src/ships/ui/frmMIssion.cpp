/*
 * Builds the mission dialog, fills it for the ship in hand and leaves the player's choice in
 * Answer, where AskMission picks it up. Showing and activating the window both refresh the
 * standard buttons and the extended list from the work ship, the session's race and the game
 * folder. A standard button answers with its own index, while OK answers with the three number
 * fields after clamping. Both ways merely hide the form, so the answer can still be read when the
 * modal showing ends. AskMission must therefore empty Answer before it shows the form, or an
 * earlier choice would come back.
 */
#include "ships/ui/frmMIssion.h"
#include "platform/escape_close.h"

#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/fit.h"
#include "platform/operations.h"
#include "platform/units.h"
#include "shell/shell_state.h"
#include "ships/ship_dialogs.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/notify.h"
#include "store/record_access.h"
#include "store/rule_tables.h"
#include "store/session.h"

namespace vk {
namespace {

// Closed, the width clears the buttons, which end at 120 + 3450 = 3570, and stops short of the
// list at 3840. Open, it takes in the list's right edge at 3840 + 4215 = 8055.
constexpr int kClosedWidth = 3825;  // twips
constexpr int kOpenWidth = 8310;
constexpr int kHeight = 6510;

// The value is as typed and may be out of range; cmdOK_Click clamps the three fields before they
// become an answer.
std::int32_t FieldValue(const platform::TextBox* field) { return ParseMissionField(platform::ToAnsi(field->Text())); }

}  // namespace

frmMIssion::frmMIssion() : FormClass(QStringLiteral("frmMIssion")) {
    SetCaption("Ship Mission");
    platform::CloseOnEscape(*this);  // as the close box: no mission chosen
    for (int i = 0; i < kStandardMissions; ++i) {
        auto* button = new platform::CommandButton(this, "cmdMission");
        platform::PlaceTwips(*button, 120, 120 + 360 * i, 3450, 360);  // one under the other, touching
        // The control's index is the mission number, and the click handler captures it by value
        // because i is gone once the loop ends.
        cmdMission.Add(i, button);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdMission_Click(i); });
    }
    cmdExt = new platform::CommandButton(this, "cmdExt", "Extended Missions");
    // Sits 60 twips under the last button: with sixteen missions that one ends at 120 + 360 * 16 =
    // 5880, so this starts at 5940.
    platform::PlaceTwips(*cmdExt, 120, 120 + 360 * kStandardMissions + 60, 3450, 375);

    lstMissions = new platform::ListBox(this, "lstMissions");
    platform::PlaceTwips(*lstMissions, 3840, 120, 4215, 3405);
    ledIntercept = new platform::Label(this, "ledIntercept", "Intercept Required");
    platform::PlaceTwips(*ledIntercept, 3840, 3600, 2040, 255);
    ledTow = new platform::Label(this, "ledTow", "Tow Number Required");
    platform::PlaceTwips(*ledTow, 6000, 3600, 2055, 255);
    for (platform::Label* led : {ledIntercept, ledTow}) {
        led->setAlignment(Qt::AlignCenter);
        led->setAutoFillBackground(true);
        platform::SetBackColor(*led, platform::ConsoleColor(10));
        led->setVisible(false);
    }

    Frame1 = new platform::Frame(this, "Frame1");
    platform::PlaceTwips(*Frame1, 3840, 3960, 4215, 1695);
    Label4 = new platform::Label(Frame1, "Label4", "M.I.T.");
    platform::PlaceTwips(*Label4, 120, 120, 1500, 255);
    // Holds the addresses of the member pointers, so that the loop can create each label and field
    // and store them in the form's own members.
    const struct {
        platform::Label** label;
        const char* labelName;
        const char* caption;
        platform::TextBox** field;
        const char* fieldName;
        int top;
    } rows[] = {
        {&Label1, "Label1", "Mission Number", &numMission1, "numMission1", 420},
        {&lblI, "lblI", "Intercept Number", &numMission2, "numMission2", 780},
        {&lblT, "lblT", "Tow Number", &numMission3, "numMission3", 1140},
    };
    for (const auto& row : rows) {
        *row.label = new platform::Label(Frame1, row.labelName, row.caption);
        platform::PlaceTwips(**row.label, 120, row.top, 1800, 300);
        *row.field = new platform::TextBox(Frame1, row.fieldName, "0");
        platform::PlaceTwips(**row.field, 2000, row.top, 1000, 300);
        // A copy of the pointer for the handler: the table is local to the constructor, so a
        // reference into it would dangle by the time the text changes.
        platform::TextBox* field = *row.field;
        connect(field, &platform::TextBox::Change, this, [this, field] { KeepNumeric(field); });
    }
    cmdOK = new platform::CommandButton(Frame1, "cmdOK", "OK");
    platform::PlaceTwips(*cmdOK, 3120, 1140, 975, 375);

    connect(cmdExt, &QPushButton::clicked, this, &frmMIssion::cmdExt_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmMIssion::cmdOK_Click);
    connect(lstMissions, &platform::ListBox::Click, this, &frmMIssion::lstMissions_Click);
}

void frmMIssion::Form_Load() {
    SetHeight(kHeight);
    ShowExtended(false);
}

// The extended missions open to the right of the buttons; closed, the window
// narrows to the buttons and the extended part is neither usable nor shown.
void frmMIssion::ShowExtended(bool open) {
    // The enabled state set here is also the record of whether the part is open, which
    // IsExtendedOpen reads from Frame1.
    for (QWidget* part : std::initializer_list<QWidget*>{Frame1, lstMissions}) {
        part->setEnabled(open);
        part->setVisible(open);
    }
    // The two lights belong to the form and not to Frame1, so hiding the frame does not hide them.
    // Opening leaves them dark until a mission in the list is clicked.
    if (!open) {
        ledIntercept->setVisible(false);
        ledTow->setVisible(false);
    }
    SetWidth(open ? kOpenWidth : kClosedWidth);
    // Before the first showing this is left to showEvent, which grows the window once its buttons
    // have their captions.
    if (isVisible()) platform::GrowToHoldControls(*this);
}

// Asks for enabled and not for visible, since Qt calls a child invisible as long as its window is
// hidden.
bool frmMIssion::IsExtendedOpen() const { return Frame1->isEnabled(); }

void frmMIssion::showEvent(QShowEvent* event) {
    FormClass::showEvent(event);
    SetMissionButtons();
    platform::GrowToHoldControls(*this);
}

// Coming back from another window refreshes the buttons too, as the work ship may have changed
// meanwhile. A showing can run the refresh twice; it rebuilds everything from the records, so the
// second run adds no rows.
void frmMIssion::Form_Activate() {
    SetMissionButtons();
    Shell().WindowActivatedFlag = 1;
}

void frmMIssion::SetMissionButtons() {
    const ShipRecord& ship = CurrentRecords().WorkShip;
    const auto player = static_cast<std::int16_t>(CurrentSession().race);
    const std::int16_t kind = RaceKindOf(player);
    for (int i = 0; i < kStandardMissions; ++i) {
        // The rules in MissionButtonFor decide caption, enabling and visibility together from the
        // ship, the player's number and the kind of race; the form adds no condition of its own.
        const MissionButton b = MissionButtonFor(i, ship, player, kind);
        platform::CommandButton& button = cmdMission(i);
        // Captions are plain text: an ampersand in them is no access mark.
        button.SetCaption(platform::FromAnsi(b.caption).replace('&', QStringLiteral("&&")));
        button.setEnabled(b.enabled);
        button.setVisible(b.visible);
    }
    LoadExtendedMissions();
}

void frmMIssion::LoadExtendedMissions() {
    lstMissions->Clear();
    std::string problem;
    const auto entries = LoadMissionFile(CurrentSession().gameFolder,
                                         static_cast<std::int16_t>(CurrentSession().race), &problem);
    // The file is read again on every activation, so an unchanged problem must not warn each time.
    // A load without a problem empties lastProblem_, and the same problem turning up later then
    // warns again.
    if (!problem.empty() && problem != lastProblem_) ShowWarning(problem);
    lastProblem_ = problem;
    for (const ExtendedMissionEntry& entry : entries) {
        lstMissions->AddItem(platform::FromAnsi(entry.text));
        // The flags travel with the row as its item data, where lstMissions_Click finds them. The
        // index ListCount() - 1 relies on the new row having been added at the end.
        lstMissions->SetItemData(lstMissions->ListCount() - 1, entry.flags);
    }
}

void frmMIssion::cmdMission_Click(int index) {
    // The button's index is the mission itself; intercept and tow numbers are zero for a standard
    // mission.
    Answer = MissionAnswer{static_cast<std::int16_t>(index), 0, 0};
    Hide();
}

void frmMIssion::cmdOK_Click() {
    const ExtendedMission m = ClampExtendedMission(FieldValue(numMission1), FieldValue(numMission2), FieldValue(numMission3));
    // The clamped numbers go back into the fields, so that what stands there when the form is
    // shown again is what was answered.
    numMission1->SetText(QString::number(m.MissionNumber));
    numMission2->SetText(QString::number(m.InterceptNumber));
    numMission3->SetText(QString::number(m.TowNumber));
    Answer = MissionAnswer{m.MissionNumber, m.InterceptNumber, m.TowNumber};
    Hide();
}

void frmMIssion::cmdExt_Click() {
    if (IsExtendedOpen()) {
        ShowExtended(false);
    } else {
        ShowExtended(true);
        // Reads the file afresh on opening, so changes made to it while the part was closed are
        // seen.
        LoadExtendedMissions();
    }
}

void frmMIssion::Highlight(platform::Label* label, bool on) {
    // Without auto-fill the label no longer paints its own background, so switching off needs no
    // colour to be restored.
    label->setAutoFillBackground(on);
    if (on) platform::SetBackColor(*label, platform::ConsoleColor(10));
}

void frmMIssion::lstMissions_Click() {
    const int row = lstMissions->ListIndex();
    // No row is selected, so there are no flags to read, and lights and fields stay as they are.
    if (row < 0) return;
    const std::int32_t flags = lstMissions->ItemData(row);
    // Both lights are set from the flags on every click, so a mission needing neither number also
    // clears what the previous row lit.
    ledIntercept->setVisible((flags & kNeedsIntercept) != 0);
    Highlight(lblI, (flags & kNeedsIntercept) != 0);
    ledTow->setVisible((flags & kNeedsTow) != 0);
    Highlight(lblT, (flags & kNeedsTow) != 0);
    // A text that yields no number leaves the mission field as typed. Intercept and tow numbers
    // are left for the player to fill in.
    if (const auto number = ProposedMissionNumber(platform::ToAnsi(lstMissions->List(row))))
        numMission1->SetText(QString::number(*number));
}

void frmMIssion::KeepNumeric(platform::TextBox* field) {
    // Text that fails the test is replaced as a whole; no digits are picked out of it.
    if (!IsMissionFieldNumber(platform::ToAnsi(field->Text()))) field->SetText(QStringLiteral("0"));
}

namespace ships {

// Left by Escape or its close box, the dialog answers nothing.
std::optional<MissionAnswer> AskMission() {
    VK_OVERRIDABLE(AskMission);
    frmMIssion& dialog = frmMIssion::Default();
    dialog.Answer.reset();
    dialog.Show(platform::ShowMode::Modal);
    // The form may have been unloaded during the showing, so the earlier reference is not used
    // again; an unloaded form counts as no answer.
    return frmMIssion::IsLoaded() ? frmMIssion::Default().Answer : std::nullopt;
}

const operations::Registration kFrmMIssionOperations{VK_OPERATION(AskMission)};

}  // namespace ships

}  // namespace vk
