// Every caption of every form, in the faces this desktop draws it with: one face that has all of its letters,
// Cyrillic included, and a size that keeps it within the place laid out for it.
#include "app/Unit1.h"
#include "app/program.h"
#include "qt/fonts.h"
#include "qt/qt_painter.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"

#include "support/headless_program.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Caption {
    const platform::Element* element;
    std::string text;
    platform::Font font;
};

std::vector<Caption> captionsOf(const platform::Form& form)
{
    std::vector<Caption> captions;
    for (const platform::Element* e : form.elements()) {
        if (auto* label = dynamic_cast<const platform::Label*>(e))
            captions.push_back({e, label->caption(), label->font()});
        else if (auto* button = dynamic_cast<const platform::Button*>(e))
            captions.push_back({e, button->caption(), button->font()});
        else if (auto* choice = dynamic_cast<const platform::Choice*>(e))
            captions.push_back({e, choice->caption(), choice->font()});
        else if (auto* group = dynamic_cast<const platform::GroupBox*>(e))
            captions.push_back({e, group->caption(), group->font()});
        else if (auto* panel = dynamic_cast<const platform::Panel*>(e); panel && !panel->caption().empty())
            captions.push_back({e, panel->caption(), panel->font()});
    }
    return captions;
}

// The face the desktop picks first for the font, alone: with no other face to borrow letters from.
QFont firstFaceOnly(const platform::Font& font)
{
    QFont face(QFontInfo(platform::toQFont(font)).family());
    face.setPixelSize(font.pixelSize);
    face.setBold(font.bold);
    face.setStyleStrategy(QFont::NoFontMerging);
    return face;
}

class Captions : public ::testing::Test {
protected:
    Captions() : app({"/S"}, {.metrics = &metrics}), program(app.application) {}

    // The room a caption has: its own box for a control, its parent's inside for a label (the screen for the
    // table, which fills it).
    platform::Rect room(const Caption& c) const
    {
        if (c.element->parent())
            return c.element->parent()->formBounds();
        const platform::Form& form = c.element->form();
        if (&form == program.forms.Form1)
            return {0, 0, 1024, 768};
        return {0, 0, form.clientRect().width, form.clientRect().height};
    }

    void checkForm(const platform::Form& form)
    {
        for (const Caption& c : captionsOf(form)) {
            SCOPED_TRACE(form.name() + "." + c.element->name() + " \"" + c.text + "\"");
            const QFont face = firstFaceOnly(c.font);
            const QString text = QString::fromStdString(c.text);
            for (char32_t ch : text.toUcs4())
                EXPECT_TRUE(QFontMetrics(face).inFontUcs4(ch)) << QFontInfo(face).family().toStdString()
                                                               << " lacks U+" << std::hex << unsigned(ch);
            const platform::Rect box = c.element->formBounds();
            const int width = QFontMetrics(platform::toQFont(c.font)).horizontalAdvance(text);
            if (dynamic_cast<const platform::Button*>(c.element)) {
                EXPECT_LE(width + 8, box.width);
            } else if (dynamic_cast<const platform::Choice*>(c.element)) {
                EXPECT_LE(width + 20, box.width);
            } else if (auto* label = dynamic_cast<const platform::Label*>(c.element); label && label->wordWrap()) {
                for (const QString& word : text.split(' '))
                    EXPECT_LE(QFontMetrics(platform::toQFont(c.font)).horizontalAdvance(word), box.width)
                        << word.toStdString();
            } else {
                const platform::Rect inside = room(c);
                EXPECT_LE(box.right(), inside.right());
                EXPECT_LE(box.bottom(), inside.bottom());
            }
        }
    }

    platform::PaintCache cache;
    platform::QtTextMetrics metrics{cache.captions()};
    HeadlessApplication app;
    Program program;
};

} // namespace

TEST_F(Captions, TheTableInOneFaceEachWithinTheScreen)
{
    // The widest texts its captions take during a game.
    TForm1& screen = *program.forms.Form1;
    screen.Label2.setCaption("Заработанно денег: 123456 руб");
    screen.Label3.setCaption("Сыгранно игр: 12345");
    screen.Label4.setCaption("Потраченно денег: 123450 руб");
    screen.Label5.setCaption("Ход: 87");
    checkForm(screen);
}

TEST_F(Captions, TheSettingsDialogInOneFaceEachWithinItsPlaces)
{
    checkForm(TForm3(app.application, program.forms));
}

TEST_F(Captions, TheResultWindowsInOneFaceEachWithinTheirFrames)
{
    TForm4 win(app.application, program.forms);
    win.Label3.setCaption(win.Label3.caption() + "87 ходу");
    win.Label2.setCaption(win.Label2.caption() + "580 руб");
    checkForm(win);
    checkForm(TForm5(app.application, program.forms));
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
