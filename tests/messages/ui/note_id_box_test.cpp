// The number box of the note windows as the player types or pastes into it:
// it always shows the id of the note the window is on. An id the window does
// not take (a sign, letters, 0, one past the last id) is refused as it comes;
// an emptied box shows the id again once the player leaves it or presses
// Return.
#include <functional>

#include "messages/notes.h"
#include "messages/ui/frmNote.h"
#include "messages/ui/message_ops.h"
#include "store/notes_auto.h"
#include "support/ui/typed_boxes.h"
#include "message_window_fixture.h"

namespace vk {
namespace note_id_box_test {

// A note window opened on id 12, its number box and the id it is on.
struct IdBox {
    const char* what;
    std::function<QLineEdit&()> open;
    std::function<int()> shown;
    int last;
};

void PrintTo(const IdBox& box, std::ostream* out) { *out << box.what; }

IdBox PlanetNoteBox() {
    return {"planet note",
            [] () -> QLineEdit& {
                messages::ShowNoteWindow(12);
                return *frmNote::Default().txtNumber;
            },
            [] { return static_cast<int>(frmNote::Default().PlanetId); }, kNotePlanetLast};
}

IdBox ShipNoteBox() {
    return {"ship note",
            [] () -> QLineEdit& {
                messages::ShowShipNoteWindow(12);
                return *frmNoteS::Default().txtNumber;
            },
            [] { return static_cast<int>(frmNoteS::Default().ShipId); }, kNoteShipLast};
}

class NoteIdBox : public test::MessageWindowTest, public ::testing::WithParamInterface<IdBox> {};

// How the player puts a text into the box over the id it shows.
enum class Entry { Typed, Pasted };

struct IdCase {
    const char* what;
    QString text;
    Entry entry;
    int shown;  // the id the window is then on (0: the last id)
};

TEST_P(NoteIdBox, TheBoxShowsTheIdTheWindowIsOn) {
    const IdBox& box = GetParam();
    const IdCase cases[] = {
        {"pasted with a sign", QStringLiteral("-5"), Entry::Pasted, 12},
        {"typed letters", QStringLiteral("abc"), Entry::Typed, 12},
        {"pasted letters", QStringLiteral("abc"), Entry::Pasted, 12},
        {"pasted 0", QStringLiteral("0"), Entry::Pasted, 12},
        {"typed 0", QStringLiteral("0"), Entry::Typed, 12},
        {"pasted one past the last id", QString::number(box.last + 1), Entry::Pasted, 12},
        {"typed with a sign: the sign is refused", QStringLiteral("-5"), Entry::Typed, 5},
        {"pasted the first id", QStringLiteral("1"), Entry::Pasted, 1},
        {"pasted the last id", QString::number(box.last), Entry::Pasted, box.last},
        {"typed the last id", QString::number(box.last), Entry::Typed, box.last},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit& number = box.open();
        ASSERT_EQ(box.shown(), 12);
        if (c.entry == Entry::Typed) test::TypeOverBox(number, c.text);
        else test::PasteOverBox(number, c.text);
        EXPECT_EQ(box.shown(), c.shown);
        EXPECT_EQ(number.text(), QString::number(box.shown()));
    }
}

// Emptied with the Backspace key, the box waits for the next id; leaving it,
// or Return, shows the id of the note again.
TEST_P(NoteIdBox, AnEmptiedBoxShowsTheIdAgainWhenLeft) {
    const IdBox& box = GetParam();
    for (const Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
        QLineEdit& number = box.open();
        test::ChooseAllOf(number);
        test::PressKey(*number.window(), Qt::Key_Backspace);
        EXPECT_EQ(number.text(), QString());
        test::PressKey(*number.window(), leave);
        EXPECT_EQ(box.shown(), 12);
        EXPECT_EQ(number.text(), QStringLiteral("12"));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, NoteIdBox, ::testing::Values(PlanetNoteBox(), ShipNoteBox()));

}  // namespace note_id_box_test
}  // namespace vk
