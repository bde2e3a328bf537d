// The mark of text the player typed, in each kind of box: the player's keys
// set it, what the window rewrites while they are typed keeps it, any text
// the window puts there itself takes it away (the same text too), and the
// focus alone sets nothing.
#include <gtest/gtest.h>

#include <QPointer>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <vector>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/typing_mark.h"
#include "support/ui/window_helpers.h"

namespace vk::platform::typing_mark_test {

QString TextOf(const QWidget& box) {
    if (const auto* line = qobject_cast<const TextBox*>(&box)) return line->Text();
    if (const auto* lines = qobject_cast<const MultiLineTextBox*>(&box)) return lines->Text();
    if (const auto* combo = qobject_cast<const ComboBox*>(&box)) return combo->Text();
    return {};
}

// The window's own text put in the box.
void Fill(QWidget& box, const QString& text) {
    if (auto* line = qobject_cast<TextBox*>(&box)) line->SetText(text);
    if (auto* lines = qobject_cast<MultiLineTextBox*>(&box)) lines->SetText(text);
    if (auto* combo = qobject_cast<ComboBox*>(&box)) combo->SetText(text);
}

// A kind of box, made in the window with its change connected.
struct Kind {
    const char* name;
    std::function<QWidget*(QWidget& window, std::function<void()> change)> make;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds{
        {"text box",
         [](QWidget& window, std::function<void()> change) {
             auto* box = new TextBox(&window, QStringLiteral("txtBox"));
             QObject::connect(box, &TextBox::Change, &window, change);
             return box;
         }},
        {"text box of several lines",
         [](QWidget& window, std::function<void()> change) {
             auto* box = new MultiLineTextBox(&window, QStringLiteral("txtBox"));
             QObject::connect(box, &MultiLineTextBox::Change, &window, change);
             return box;
         }},
        {"combo box the player types into",
         [](QWidget& window, std::function<void()> change) {
             auto* box = new ComboBox(&window, QStringLiteral("cbBox"));
             box->setEditable(true);
             box->AddItem(QStringLiteral("1.00"));
             QObject::connect(box, &ComboBox::Change, &window, change);
             return box;
         }},
    };
    return kinds;
}

// A window with a box of the kind, which it fills with "old", and a button.
// While `rewrites` is on, it writes what the player types in capitals.
class BoxWindow : public Form {
public:
    explicit BoxWindow(const Kind& kind) : Form(QStringLiteral("frmBox")) {
        auto* layout = new QVBoxLayout(this);
        box = kind.make(*this, [this] { Rewrite(); });
        cmdOK = new CommandButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
        layout->addWidget(box);
        layout->addWidget(cmdOK);
        Load();
        Fill(*box, QStringLiteral("old"));
    }

    QWidget* box;
    CommandButton* cmdOK;
    bool rewrites = false;

private:
    void Rewrite() {
        const QString upper = TextOf(*box).toUpper();
        if (rewrites && upper != TextOf(*box)) Fill(*box, upper);
    }
};

void ClickOn(QWidget& control) {
    test::ActivateWindow(*control.window());
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
}

// The player's click into the box and a key typed at its end.
void TypeInto(BoxWindow& window, char c) {
    ClickOn(*window.box);
    test::PressKey(window, Qt::Key_End);
    test::TypeChar(window, c);
}

struct Case {
    const char* name;
    std::function<void(BoxWindow&)> steps;
    bool typed;
    const char* text = nullptr;  // what the box shows then, where the row is about it
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"the box filled by its window", [](BoxWindow&) {}, false},
        {"the box clicked into, nothing typed", [](BoxWindow& w) { ClickOn(*w.box); }, false},
        {"the box entered by Shift+Tab from the button, nothing typed",
         [](BoxWindow& w) {
             ClickOn(*w.cmdOK);
             test::PressKey(w, Qt::Key_Backtab, Qt::ShiftModifier);
         },
         false},
        {"a key typed", [](BoxWindow& w) { TypeInto(w, '1'); }, true, "old1"},
        {"a key typed, then the focus moved on to the button",
         [](BoxWindow& w) {
             TypeInto(w, '1');
             ClickOn(*w.cmdOK);
         },
         true, "old1"},
        {"a key typed and rewritten by the window as it was typed",
         [](BoxWindow& w) {
             w.rewrites = true;
             TypeInto(w, 'a');
             ClickOn(*w.cmdOK);
         },
         true, "OLDA"},
        {"a key typed, then the window put the same text there",
         [](BoxWindow& w) {
             TypeInto(w, '1');
             Fill(*w.box, TextOf(*w.box));
         },
         false, "old1"},
        {"a key typed, then the window put its own text there",
         [](BoxWindow& w) {
             TypeInto(w, '1');
             Fill(*w.box, QStringLiteral("new"));
         },
         false, "new"},
        {"the window's text marked as the player's", [](BoxWindow& w) { MarkTypedText(*w.box); }, true, "old"},
    };
    return cases;
}

TEST(TypingMark, SetByThePlayersKeysAloneAndKeptThroughTheWindowsRewrites) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        for (const Case& row : Cases()) {
            SCOPED_TRACE(row.name);
            auto window = std::make_unique<BoxWindow>(kind);
            window->Show();
            row.steps(*window);
            test::ProcessEvents();
            if (row.text) {
                EXPECT_EQ(TextOf(*window->box).toStdString(), row.text);
            }
            EXPECT_EQ(HoldsTypedText(*window->box), row.typed);
            if (auto* combo = qobject_cast<ComboBox*>(window->box)) {
                EXPECT_EQ(HoldsTypedText(*combo->lineEdit()), row.typed) << "the combo box's line";
            }
        }
    }
}

}  // namespace vk::platform::typing_mark_test
