// The main screen as it is painted: what hides, what is keyed out, and what the draw-number panel covers.
#include "app/Unit1.h"
#include "app/pictures.h"
#include "app/program.h"
#include "qt/fonts.h"
#include "qt/qt_painter.h"

#include "support/headless_program.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

class Rendered : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.application.start();
        app.loop.runFor(10);
    }

    QImage render() { return platform::renderForm(form, cache); }

    // The pixels of a rectangle of the screen, to compare two renders of the same place.
    static QImage area(const QImage& screen, const platform::Rect& r) { return screen.copy(r.left, r.top, r.width, r.height); }

    platform::PaintCache cache;
    platform::QtTextMetrics metrics{cache.captions()};
    HeadlessApplication app{{"/S"}, {.metrics = &metrics}};
    Program program{app.application};
    TForm1& form = *program.forms.Form1;
};

} // namespace

TEST_F(Rendered, TheTableFillsTheScreenAndShowsItsPictures)
{
    const QImage screen = render();
    ASSERT_EQ(screen.size(), QSize(1024, 768));
    // The fur covers the whole screen: nothing of the window's own colour shows in the corners.
    const QColor face(240, 240, 240);
    for (QPoint corner : {QPoint(0, 0), QPoint(1023, 0), QPoint(0, 767), QPoint(1023, 767)})
        EXPECT_NE(screen.pixelColor(corner), face);
}

TEST_F(Rendered, AHiddenElementDrawsNothing)
{
    const QImage before = render();
    form.N(45).setPicture(pictures::smallBarrel);
    form.F(45).setCaption("45");
    const platform::Rect place = form.N(45).formBounds();
    EXPECT_EQ(area(render(), place), area(before, place));

    form.N(45).show();
    form.F(45).show();
    EXPECT_NE(area(render(), place), area(before, place));
}

TEST_F(Rendered, TransparencyLeavesOutTheBackdropSquareOfABarrel)
{
    const platform::Rect place{40, 88, 39, 40};
    const QImage without = render();
    form.N(1).setPicture(pictures::smallBarrel);
    form.N(1).show();
    const QImage with = render();
    // The corners of the square show the fur behind; the middle shows the barrel.
    for (QPoint corner : {QPoint(place.left, place.top), QPoint(place.right() - 1, place.top),
                          QPoint(place.left, place.bottom() - 1), QPoint(place.right() - 1, place.bottom() - 1)}) {
        EXPECT_EQ(with.pixelColor(corner), without.pixelColor(corner)) << corner.x() << "," << corner.y();
    }
    const QPoint middle(place.left + 19, place.top + 20);
    EXPECT_NE(with.pixelColor(middle), without.pixelColor(middle));
}

TEST_F(Rendered, TheDrawNumberPanelHidesTheWholeTicketArea)
{
    const platform::Rect ticket = form.Image1.formBounds();
    const QImage plain = render();
    for (int r = 1; r <= 6; ++r) {
        form.I(r, 4).setCaption("45");
        form.I(r, 4).show();
        form.J(r, 4).setPicture(pictures::chipBarrel);
        form.J(r, 4).show();
        form.H(r, 4).show();
    }
    const QImage covered = render();
    EXPECT_EQ(area(plain, ticket), area(covered, ticket));

    form.Panel2.hide();
    const QImage open = render();
    EXPECT_NE(area(open, ticket), area(covered, ticket));
}

TEST_F(Rendered, EveryFaceOfTheProgramHasAnInstalledEquivalentWithCyrillic)
{
    for (const char* face : {"Comic Sans MS", "Times New Roman", "Tahoma", "MS Sans Serif"}) {
        SCOPED_TRACE(face);
        const QStringList installed = QFontDatabase::families();
        const QStringList cyrillic = QFontDatabase::families(QFontDatabase::Cyrillic);
        bool hasCyrillic = false;
        for (const QString& family : platform::toQFont({face, 12, true, {}}).families())
            hasCyrillic = hasCyrillic || cyrillic.contains(family);
        EXPECT_TRUE(hasCyrillic);
        EXPECT_TRUE(installed.contains(platform::toQFont({face, 12, true, {}}).families().value(0)))
            << "the first choice is installed";
    }
}

TEST_F(Rendered, TheMoveCaptionDrawsItsCyrillicText)
{
    form.Label5.setCaption("Ход: 17");
    const QImage screen = render();
    const platform::Rect r = form.Label5.formBounds();
    // "Ход" takes more room than two digits: its letters are measured, not dropped.
    EXPECT_GT(r.width, metrics.textSize(": 17", form.Label5.font()).width + metrics.textSize("17", form.Label5.font()).width);
    int lime = 0;
    for (int y = r.top; y < r.bottom(); ++y) {
        for (int x = r.left; x < r.right(); ++x) {
            const QColor c = screen.pixelColor(x, y);
            lime += c.green() > 200 && c.red() < 80 && c.blue() < 80;
        }
    }
    EXPECT_GT(lime, 40);
}

// Painting and fonts need the toolkit's application for the whole run, and it must end before the toolkit's
// own globals do.
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
