// A combo box the player types into holds the text as typed: no choice of
// its list completes it on the way ("3" stays "3", never "3.00"), and the
// box's change comes with the typed text at every key.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "support/ui/window_helpers.h"

namespace vk::platform {
namespace typed_combo_text_test {

TEST(TypedComboText, TypedTextIsNeverCompletedFromTheList) {
    const char* const typed[] = {"3", "3.5", "1", "0.5", "12.00"};
    QWidget window;
    auto* box = new ComboBox(&window, "cbTyped", ComboEntry::Typed);
    for (const char* choice : {"0.50", "1.00", "3.00", "3.50", "12.00"}) box->AddItem(QString::fromLatin1(choice));
    box->setGeometry(10, 10, 120, 24);
    window.resize(200, 60);
    window.show();
    test::ProcessEvents();
    for (const char* text : typed) {
        SCOPED_TRACE(text);
        box->SetText(QString());
        box->setFocus();
        std::vector<std::string> seen;
        const auto connection = QObject::connect(box->lineEdit(), &QLineEdit::textChanged,
                                                 [&seen](const QString& now) { seen.push_back(now.toStdString()); });
        std::string sofar;
        std::vector<std::string> expected;
        for (const char* c = text; *c != '\0'; ++c) {
            test::TypeChar(window, *c);
            sofar += *c;
            expected.push_back(sofar);
        }
        QObject::disconnect(connection);
        EXPECT_EQ(box->Text().toStdString(), text);
        EXPECT_EQ(box->lineEdit()->selectedText().toStdString(), "") << "no completion is offered";
        EXPECT_EQ(seen, expected);
    }
}

}  // namespace typed_combo_text_test
}  // namespace vk::platform
