// A form's window showing the form through a fitted viewport: scaled and centred with the background over
// the bars, fitted again as the window's size changes, and mouse positions taken back to the form.
#include "core/element.h"
#include "core/form.h"
#include "headless/headless_program.h"
#include "qt/form_widget.h"
#include "qt/qt_painter.h"
#include "qt/table_screen.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class ScaledWindow : public ::testing::Test {
protected:
    ScaledWindow()
    {
        form.setBorderStyle(platform::BorderStyle::None);
        form.setClientRect({0, 0, 400, 300});
        back.setBevels(platform::BevelStyle::None, platform::BevelStyle::None);
        back.setAlignClient(true);
        target.setBevels(platform::BevelStyle::None, platform::BevelStyle::None);
        target.OnClick = [this] { clicked = true; };
        back.OnMouseMove = [this](platform::Point at) { movedTo = at; };
        form.show();
        window.emplace(form, program.loop, cache, table);
        window->show();
    }

    void click(QPointF at)
    {
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget().mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget(), &release);
        program.loop.runFor(1);
    }

    QColor pixel(int x, int y) { return widget().grab().toImage().pixelColor(x, y); }

    platform::HeadlessProgram program{{.environment = {{}, "/opt/varnika/varnika", {}}}};
    platform::Form form{program.application, "form"};
    platform::Panel back{form, "back", {0, 0, 400, 300}, {0, 0, 255}};
    platform::Panel target{form, "target", {100, 100, 50, 50}, {255, 0, 0}};
    platform::PaintCache cache;
    platform::TableScreen table;
    // Made once the form is set up: borderless, 400 x 300.
    std::optional<platform::FormWidget> window;
    platform::FormWidget& widget() { return *window; }
    bool clicked = false;
    std::optional<platform::Point> movedTo;
};

} // namespace

TEST_F(ScaledWindow, PaintsTheFormScaledAndCentredWithTheBackgroundOverTheBars)
{
    widget().setViewport(platform::fitViewport({400, 300}, {800, 450}));
    widget().resize(800, 450);
    // Scale 1.5, the form 600 pixels wide in the middle: bars of 100 pixels left and right.
    EXPECT_EQ(widget().viewport().offset(), (platform::Point{100, 0}));
    EXPECT_EQ(form.clientRect().width, 400);
    EXPECT_EQ(form.clientRect().height, 300);
    const QImage shown = widget().grab().toImage();
    ASSERT_EQ(shown.size(), QSize(800, 450));
    EXPECT_EQ(shown.pixelColor(5, 200), QColor(0, 0, 255));   // the left bar
    EXPECT_EQ(shown.pixelColor(795, 200), QColor(0, 0, 255)); // the right bar
    // The target's 50 pixels from 100 become 75 from 100 + 150.
    EXPECT_EQ(shown.pixelColor(250, 150), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(324, 224), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(249, 150), QColor(0, 0, 255));
    EXPECT_EQ(shown.pixelColor(325, 224), QColor(0, 0, 255));

    // A taller window fits the form anew: scale 2, the bars above and below.
    widget().resize(800, 1000);
    EXPECT_DOUBLE_EQ(widget().viewport().scale(), 2.0);
    EXPECT_EQ(widget().viewport().offset(), (platform::Point{0, 200}));
    EXPECT_EQ(form.clientRect().width, 400);
    EXPECT_EQ(pixel(400, 100), QColor(0, 0, 255));
    EXPECT_EQ(pixel(200, 400), QColor(255, 0, 0));
}

TEST_F(ScaledWindow, TheMouseReachesWhatIsDrawnUnderIt)
{
    widget().setViewport(platform::fitViewport({400, 300}, {800, 450}));
    widget().resize(800, 450);
    click({249.0, 160.0}); // just left of the target as drawn
    EXPECT_FALSE(clicked);
    click({251.0, 160.0});
    EXPECT_TRUE(clicked);

    QMouseEvent move(QEvent::MouseMove, QPointF(400.0, 31.0), widget().mapToGlobal(QPointF(400.0, 31.0)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget(), &move);
    program.loop.runFor(1);
    ASSERT_TRUE(movedTo.has_value());
    EXPECT_EQ(*movedTo, (platform::Point{200, 20}));

    // In the bar left of the form the background is drawn, and the mouse reaches it there.
    movedTo.reset();
    QMouseEvent inBar(QEvent::MouseMove, QPointF(10.0, 31.0), widget().mapToGlobal(QPointF(10.0, 31.0)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget(), &inBar);
    program.loop.runFor(1);
    ASSERT_TRUE(movedTo.has_value());
    EXPECT_EQ(*movedTo, (platform::Point{-60, 20}));
}

TEST_F(ScaledWindow, AWindowScaledWithTheTableTakesItsScaledSizeAndKeepsItsScale)
{
    // A result window at the table's scale of 1.40625: 400 x 300 become 563 x 422.
    widget().setViewport(platform::scaledViewport(1.40625, {400, 300}));
    EXPECT_EQ(widget().size(), QSize(563, 422));
    EXPECT_DOUBLE_EQ(widget().viewport().scale(), 1.40625);
    widget().formChanged(); // the form changes: its window keeps the scaled size
    EXPECT_EQ(widget().size(), QSize(563, 422));
    EXPECT_DOUBLE_EQ(widget().viewport().scale(), 1.40625);
    EXPECT_EQ(form.clientRect().width, 400);
    EXPECT_EQ(pixel(141, 141), QColor(255, 0, 0));
    EXPECT_EQ(pixel(140, 141), QColor(0, 0, 255));
}

TEST_F(ScaledWindow, PixelForPixelByDefault)
{
    widget().resize(400, 300);
    EXPECT_TRUE(widget().viewport().isIdentity());
    EXPECT_EQ(pixel(100, 100), QColor(255, 0, 0));
    EXPECT_EQ(pixel(99, 100), QColor(0, 0, 255));
    click({149.0, 149.0});
    EXPECT_TRUE(clicked);
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

TEST_F(ScaledWindow, KeysReachTheFormAsTheirNeutralCodesWithTheCharacterTyped)
{
    using platform::Key;
    struct Case {
        Qt::Key qtKey;
        QString text;
        Key key;
        std::optional<char32_t> typed;
    };
    const std::vector<Case> cases = {
        {Qt::Key_Backspace, "\b", Key::Backspace, U'\b'},
        {Qt::Key_Return, "\r", Key::Return, U'\r'},
        {Qt::Key_Enter, "\r", Key::Return, U'\r'},
        {Qt::Key_Escape, "\x1b", Key::Escape, U'\x1b'},
        {Qt::Key_Up, "", Key::Up, std::nullopt},
        {Qt::Key_Down, "", Key::Down, std::nullopt},
        {Qt::Key_Space, " ", Key::Other, U' '},
        {Qt::Key_A, "a", Key::Other, U'a'},
        {static_cast<Qt::Key>(0x416), QString::fromUtf8("ж"), Key::Other, U'ж'},
        {Qt::Key_F1, "", Key::Other, std::nullopt},
        {Qt::Key_Shift, "", Key::Other, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Qt key " + std::to_string(c.qtKey));
        std::vector<Key> downs;
        std::vector<Key> ups;
        std::vector<char32_t> typed;
        form.OnKeyDown = [&](Key key) { downs.push_back(key); };
        form.OnKeyPress = [&](char32_t ch) { typed.push_back(ch); };
        form.OnKeyUp = [&](Key key) { ups.push_back(key); };
        QKeyEvent press(QEvent::KeyPress, c.qtKey, Qt::NoModifier, c.text);
        QCoreApplication::sendEvent(&widget(), &press);
        QKeyEvent release(QEvent::KeyRelease, c.qtKey, Qt::NoModifier, c.text);
        QCoreApplication::sendEvent(&widget(), &release);
        program.loop.runFor(1);
        EXPECT_EQ(downs, std::vector<Key>{c.key});
        EXPECT_EQ(ups, std::vector<Key>{c.key});
        EXPECT_EQ(typed, c.typed ? std::vector<char32_t>{*c.typed} : std::vector<char32_t>{});
    }
}
