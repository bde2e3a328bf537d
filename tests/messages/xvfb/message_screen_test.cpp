// The message reader, the editor and the note windows on a real X server, at
// the normal text size and at 150 %: the reader shows a message with its
// picture where the window puts it, and every caption fits its control.
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStyle>
#include <QScrollBar>
#include <QStyleOptionButton>

#include "messages/ui/frmNote.h"
#include "messages/ui/frmReadMess.h"
#include "messages/ui/frmSendMess.h"
#include "messages/ui/message_ops.h"
#include "../ui/message_window_fixture.h"

namespace vk {
namespace {

QRect ButtonContents(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
}

// Visible captions that do not fit their control: "name: caption".
std::vector<std::string> CutCaptions(const QWidget& window) {
    std::vector<std::string> cut;
    for (const auto* button : window.findChildren<platform::CommandButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
        const QFontMetrics metrics(button->font());
        const QString caption = platform::StripAccessMarks(button->text());
        const QRect room = ButtonContents(*button);
        if (metrics.horizontalAdvance(caption) > room.width() || metrics.height() > room.height())
            cut.push_back(button->objectName().toStdString() + ": " + caption.toStdString());
    }
    for (const auto* label : window.findChildren<platform::Label*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty()) continue;
        const QFontMetrics metrics(label->font());
        if (metrics.horizontalAdvance(label->text()) > label->width() || metrics.height() > label->height())
            cut.push_back(label->objectName().toStdString() + ": " + label->text().toStdString());
    }
    return cut;
}

// The window's picture once the window manager has framed it, no caption is
// cut and `ready` holds for the picture, each waited for within a limit: a
// busy display server gives no false fault, and a real one still shows in the
// checks that follow.
QImage Grab(const QWidget& window, const std::function<bool(const QImage&)>& ready = test::ShowsSomething) {
    test::WaitForFrame(window);
    test::WaitFor([&] { return CutCaptions(window).empty(); });
    return test::GrabWhen(window, ready);
}

void Keep(const QImage& shot, const QString& name) {
    const QString shots = qEnvironmentVariable("VORKAND_SHOT_DIR");
    if (!shots.isEmpty()) shot.save(shots + QLatin1Char('/') + name);
}

class MessageScreenTest : public test::MessageWindowTest {
protected:
    void SetUp() override {
        MessageWindowTest::SetUp();
        normalFont = QApplication::font();
    }
    void TearDown() override {
        QApplication::setFont(normalFont);
        MessageWindowTest::TearDown();
    }
    static void TextSize(const QFont& normal, int percent) {
        QFont font = normal;
        font.setPointSizeF(normal.pointSizeF() * percent / 100.0);
        QApplication::setFont(font);
    }
    QFont normalFont;
};

TEST_F(MessageScreenTest, ReaderShowsAMessageWithItsPicture) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    ASSERT_TRUE(picture.save(QString::fromStdString((CurrentSession().pictureFolder / "qrx8.bmp").string()), "BMP"));
    for (int percent : {100, 150}) {
        TextSize(normalFont, percent);
        messages::ShowMessageReader();
        frmReadMess& reader = frmReadMess::Default();
        reader.vsbMess->SetValue(1);
        reader.vsbMess->SetValue(1);  // message 1: a "Ships" message with picture 8
        ASSERT_TRUE(test::WaitFor([&] { return reader.isVisible(); }));
        const QPoint centre = reader.imgMess->mapTo(&reader, reader.imgMess->rect().center());
        const QImage shot = Grab(reader, [&](const QImage& grabbed) {
            return grabbed.rect().contains(centre) && grabbed.pixelColor(centre) == QColor(0, 200, 0);
        });
        ASSERT_FALSE(shot.isNull());
        Keep(shot, QStringLiteral("reader%1.png").arg(percent));
        EXPECT_EQ(shot.pixelColor(centre), QColor(0, 200, 0)) << percent << " %";
        EXPECT_TRUE(reader.txtMess->isVisible());
        EXPECT_EQ(CutCaptions(reader), std::vector<std::string>{}) << percent << " %";
        reader.cmdSubject->Press();
        EXPECT_EQ(CutCaptions(reader), std::vector<std::string>{}) << percent << " %";
        frmReadMess::UnloadDefault();
        test::ProcessEvents();
    }
}

TEST_F(MessageScreenTest, EditorAndNotesKeepTheirCaptions) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (int percent : {100, 150}) {
        TextSize(normalFont, percent);
        messages::ShowMessageEditor();
        frmSendMess& editor = frmSendMess::Default();
        editor.cmdNew->Press();
        editor.cmdNew->Press();
        editor.txtMess->setPlainText(QString(38, QLatin1Char('W')) + QStringLiteral("\n") + QString(38, QLatin1Char('W')));
        const QImage shot = Grab(editor);
        Keep(shot, QStringLiteral("editor%1.png").arg(percent));
        EXPECT_EQ(CutCaptions(editor), std::vector<std::string>{}) << percent << " %";
        // A full line of the message shows without scrolling sideways.
        EXPECT_FALSE(editor.txtMess->horizontalScrollBar()->isVisible()) << percent << " %";

        messages::ShowNoteWindow(20);
        messages::ShowShipNoteWindow(5);
        frmNote& planet = frmNote::Default();
        frmNoteS& ship = frmNoteS::Default();
        Grab(planet);
        Grab(ship);
        EXPECT_EQ(CutCaptions(planet), std::vector<std::string>{}) << percent << " %";
        EXPECT_EQ(CutCaptions(ship), std::vector<std::string>{}) << percent << " %";
        test::UnloadAllWindows();
    }
}

}  // namespace
}  // namespace vk
