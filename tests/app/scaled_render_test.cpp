// The table drawn scaled into windows of other sizes: centred with the background filling the bars, captions
// laid out at the scaled size rather than magnified, and pictures drawn from the variant that fits the scale.
#include "app/Unit1.h"
#include "app/program.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "core/element.h"
#include "core/form.h"
#include "core/view_damage.h"
#include "core/viewport.h"
#include "qt/fonts.h"
#include "qt/qt_painter.h"

#include "support/headless_program.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

namespace {

int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

QColor at(const QImage& image, const platform::Viewport& viewport, platform::Point formPoint)
{
    const platform::Rect device = viewport.toDevice({formPoint.x, formPoint.y, 1, 1});
    return image.pixelColor(device.left, device.top);
}

class ScaledTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.application.start();
        app.loop.runFor(10); // the draw-number panel is up over the ticket
    }

    platform::PaintCache cache;
    platform::QtTextMetrics metrics{cache.captions()};
    HeadlessApplication app{{"/S"}, {.metrics = &metrics}};
    Program program{app.application};
    TForm1& form = *program.forms.Form1;
};

} // namespace

TEST_F(ScaledTable, TheTableIsCentredInTheWindowAndTheBackgroundFillsIt)
{
    const QImage table = platform::renderForm(form, cache);
    // The middle of the panel's cream, and the fur left of the panel and left of the board.
    const platform::Point cream{520, 524}, besidePanel{200, 524};
    ASSERT_GT(distance(table.pixelColor(cream.x, cream.y), table.pixelColor(besidePanel.x, besidePanel.y)), 120);
    const QColor face(240, 240, 240);

    for (const platform::Size window : {platform::Size{320, 240}, platform::Size{480, 240}, platform::Size{320, 400},
                                        platform::Size{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
        const platform::Viewport viewport = platform::fitViewport({1024, 768}, window);
        const QImage scaled = platform::renderForm(form, cache, viewport);
        ASSERT_EQ(scaled.size(), QSize(window.width, window.height));
        // The background reaches every corner of the window, bars included: the form's own colour shows
        // nowhere along the edges.
        for (int x = 0; x < window.width; ++x) {
            for (const int y : {0, window.height - 1})
                ASSERT_GT(distance(scaled.pixelColor(x, y), face), 30) << x << "," << y;
        }
        for (int y = 0; y < window.height; ++y) {
            for (const int x : {0, window.width - 1})
                ASSERT_GT(distance(scaled.pixelColor(x, y), face), 30) << x << "," << y;
        }
        // The panel's cream stands where the viewport puts it, the fur beside it.
        EXPECT_LT(distance(at(scaled, viewport, cream), table.pixelColor(cream.x, cream.y)), 24);
        EXPECT_GT(distance(at(scaled, viewport, besidePanel), table.pixelColor(cream.x, cream.y)), 90);
    }
}

TEST_F(ScaledTable, EveryCaptionDrawnScaledStaysWithinTheRoomItsRepaintTakes)
{
    // The widest texts the table's captions take during a game.
    form.Label2.setCaption("Заработанно денег: 123456 руб");
    form.Label3.setCaption("Сыгранно игр: 12345");
    form.Label4.setCaption("Потраченно денег: 123450 руб");
    form.Label5.setCaption("Ход: 87");
    TForm4 win(app.application, program.forms);
    win.Label3.setCaption(win.Label3.caption() + "87 ходу");
    win.Label2.setCaption(win.Label2.caption() + "580 руб");
    TForm5 loss(app.application, program.forms);
    for (const double s : {0.1953125, 0.3125, 0.75, 1.40625, 2.8125, 3.75}) {
        const platform::Viewport viewport(s, {0, 0}, {}, {1024, 768});
        platform::ViewDamage damage;
        damage.setViewport(viewport);
        const int slack = damage.slack();
        for (const platform::Form* shown : {static_cast<const platform::Form*>(&form), static_cast<const platform::Form*>(&win),
                                            static_cast<const platform::Form*>(&loss)}) {
            for (const platform::Element* element : shown->elements()) {
                const auto* label = dynamic_cast<const platform::Label*>(element);
                if (!label || label->caption().empty())
                    continue;
                SCOPED_TRACE(shown->name() + " " + label->name() + " at " + std::to_string(s));
                const platform::Rect box = label->formBounds();
                platform::Font font = label->font();
                font.pixelSize = viewport.toDeviceLength(font.pixelSize);
                const platform::Size drawn = cache.captions().caption(label->caption(), font).size;
                const platform::Rect room = viewport.toDevice(
                    {box.left - slack, box.top - slack, box.width + 2 * slack, box.height + 2 * slack});
                const platform::Rect caption{viewport.toDeviceX(box.left), viewport.toDeviceY(box.top), drawn.width,
                                             drawn.height};
                EXPECT_TRUE(room.contains(caption));
            }
        }
    }
}

namespace {

// A caption on a white ground, drawn pixel for pixel and through a viewport.
class ScaledCaption : public ::testing::Test {
protected:
    ScaledCaption()
    {
        form.setClientRect({0, 0, 160, 40});
        ground.setBevels(platform::BevelStyle::None, platform::BevelStyle::None);
    }

    // The ink: the bounding box of pixels darker than mid-grey, and how many of them are solid black against
    // how many are shades of grey at the glyphs' edges.
    struct Ink {
        QRect box;
        int solid = 0;
        int edge = 0;
    };
    static Ink inkOf(const QImage& image)
    {
        Ink ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int grey = qGray(image.pixel(x, y));
                if (grey < 128)
                    ink.box |= QRect(x, y, 1, 1);
                ink.solid += grey < 40;
                ink.edge += grey >= 40 && grey < 215;
            }
        }
        return ink;
    }

    platform::PaintCache cache;
    platform::QtTextMetrics metrics{cache.captions()};
    HeadlessApplication app{{}, {.metrics = &metrics}};
    platform::Form form{app.application, "caption"};
    platform::Panel ground{form, "ground", {0, 0, 160, 40}, platform::colors::white};
    platform::Label label{form, "label", {6, 8}, "Ход: 19", {"Comic Sans MS", 15, true, platform::colors::black}};
};

} // namespace

TEST_F(ScaledCaption, IsLaidOutAtTheScaledSizeWithSharpEdges)
{
    const platform::Rect laidOut = label.formBounds();
    const Ink actual = inkOf(platform::renderForm(form, cache));
    ASSERT_GT(actual.box.width(), 20);

    const double s = 2.8125;
    const platform::Viewport viewport = platform::scaledViewport(s, {160, 40});
    const QImage drawn = platform::renderForm(form, cache, viewport);
    const Ink scaled = inkOf(drawn);
    // The label keeps its place on the form; the caption grows with the scale.
    EXPECT_EQ(label.formBounds(), laidOut);
    EXPECT_NEAR(scaled.box.width(), s * actual.box.width(), 0.15 * s * actual.box.width());
    EXPECT_NEAR(scaled.box.height(), s * actual.box.height(), 0.2 * s * actual.box.height());
    EXPECT_NEAR(scaled.box.left(), viewport.toDeviceX(laidOut.left), 3 * s);
    // Glyphs drawn at 42 pixels have edges a pixel wide around solid strokes; the small caption magnified
    // smears every edge over some three pixels.
    const Ink magnified = inkOf(platform::renderForm(form, cache).scaled(drawn.size(), Qt::IgnoreAspectRatio,
                                                                          Qt::SmoothTransformation));
    const double sharp = static_cast<double>(scaled.edge) / scaled.solid;
    const double smeared = static_cast<double>(magnified.edge) / magnified.solid;
    EXPECT_LT(sharp, 0.6 * smeared) << sharp << " against " << smeared;
}

namespace {

// Pictures of one colour each, the picture itself and its variants, in a folder of their own.
class Variants : public ::testing::Test {
protected:
    void write(const std::string& name, int size, Qt::GlobalColor colour)
    {
        QImage image(size, size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(folder.filePath(QString::fromStdString(name + ".png"))));
    }

    QColor drawnAt(double scale)
    {
        platform::PaintCache cache(folder.path() + "/");
        return drawnAt(cache, scale);
    }
    QColor drawnAt(platform::PaintCache& cache, double scale)
    {
        const platform::Viewport viewport = platform::scaledViewport(scale, {10, 10});
        const QImage image = platform::renderForm(form, cache, viewport);
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }
    void remove(const std::string& name) { ASSERT_TRUE(QDir(folder.path()).remove(QString::fromStdString(name + ".png"))); }

    QTemporaryDir folder;
    HeadlessApplication app{{}};
    platform::Form form{app.application, "pictures"};
    platform::Image dot{form, "dot", {0, 0, 10, 10}};
};

QImage noiseOfSize(int width, int height)
{
    QImage noise(width, height, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb(std::rand() % 256, std::rand() % 256, std::rand() % 256));
    }
    return noise;
}

} // namespace

TEST_F(Variants, APictureComesFromTheSmallestVariantAtLeastAsLargeAsTheScale)
{
    form.setClientRect({0, 0, 10, 10});
    dot.setPicture({"dot", {10, 10}});
    write("dot", 10, Qt::red);
    write("dot@2x", 20, Qt::green);
    write("dot@3x", 30, Qt::blue);
    const std::map<double, QColor> drawn{
        {0.1953125, Qt::red}, {1.0, Qt::red}, {1.40625, Qt::green}, {2.0, Qt::green}, {2.8125, Qt::blue}, {3.75, Qt::blue},
    };
    for (const auto& [scale, colour] : drawn)
        EXPECT_EQ(drawnAt(scale), colour) << scale;
    // Without a variant large enough, the largest there is.
    ASSERT_TRUE(QDir(folder.path()).remove("dot@3x.png"));
    EXPECT_EQ(drawnAt(2.8125), QColor(Qt::green));
    ASSERT_TRUE(QDir(folder.path()).remove("dot@2x.png"));
    EXPECT_EQ(drawnAt(2.8125), QColor(Qt::red));
}

TEST_F(Variants, OneSmallEnoughIsReadOnceForEverySizeMadeFromItAndALargeOneForEach)
{
    form.setClientRect({0, 0, 10, 10});
    dot.setPicture({"dot", {10, 10}});
    write("dot", 10, Qt::red);
    // A barrel's variant is kept once read; one of 400 x 400 pixels would be half a megabyte kept.
    for (const int variantSide : {20, 400}) {
        SCOPED_TRACE(variantSide);
        write("dot@2x", variantSide, Qt::green);
        platform::PaintCache cache(folder.path() + "/");
        ASSERT_EQ(drawnAt(cache, 1.40625), QColor(Qt::green));
        // Gone from the disk, a kept variant still makes the next size; one not kept cannot be read again,
        // and the picture itself is smoothed instead.
        remove("dot@2x");
        EXPECT_EQ(drawnAt(cache, 1.25), variantSide == 20 ? QColor(Qt::green) : QColor(Qt::red));
    }
}

TEST_F(Variants, AnOpaquePictureTakesThreeBytesAPixelAndDrawsAndScalesAsFromFour)
{
    std::srand(7);
    const QImage noise = noiseOfSize(64, 48);
    ASSERT_TRUE(noise.save(folder.filePath("noise.png")));
    const platform::Picture picture{"noise", {64, 48}};
    platform::PaintCache cache(folder.path() + "/");
    EXPECT_EQ(cache.pixmap(picture, false).depth(), 24);
    EXPECT_EQ(cache.pixmap(picture, true).depth(), 32);

    form.setClientRect({0, 0, 64, 48});
    dot.setBounds({0, 0, 64, 48});
    dot.setPicture(picture);
    EXPECT_EQ(platform::renderForm(form, cache), noise);
    // Smoothed as the 32-bit picture would be; the toolkit smooths 24 bits to other colours.
    const QPixmap original = QPixmap::fromImage(noise);
    for (const QSize size : {QSize(90, 67), QSize(37, 29), QSize(64, 67)}) {
        const QImage expected = original.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage();
        const QPixmap& scaled = cache.scaled(picture, false, size);
        EXPECT_EQ(scaled.toImage().convertToFormat(expected.format()), expected) << size.width() << " x " << size.height();
        EXPECT_EQ(scaled.depth(), 24) << size.width() << " x " << size.height();
    }
}

TEST_F(Variants, AnOpaqueVariantTooLargeToKeepIsSmoothedAsFromFourBytesAPixelAndKeptAtThree)
{
    // Read only to be smoothed (a background's variant, the size of the screen at its scale), it is never turned
    // to 24 bits and back; the size made from it is kept at 24 bits, and so is the variant itself when it is
    // exactly the size asked for (the scale 2).
    std::srand(11);
    const QImage variant = noiseOfSize(320, 240);
    ASSERT_TRUE(noiseOfSize(160, 120).save(folder.filePath("noise.png")));
    ASSERT_TRUE(variant.save(folder.filePath("noise@2x.png")));
    const platform::Picture picture{"noise", {160, 120}};
    for (const QSize size : {QSize(225, 169), QSize(320, 240)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        platform::PaintCache cache(folder.path() + "/");
        const QImage expected =
            QPixmap::fromImage(variant).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage();
        const QPixmap& scaled = cache.scaled(picture, false, size);
        EXPECT_EQ(scaled.toImage().convertToFormat(expected.format()), expected);
        EXPECT_EQ(scaled.depth(), 24);
    }
}

// Painting and fonts need the toolkit's application for the whole run, and it must end before the toolkit's
// own globals do.
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
