// Ending on user input: keys and clicks at once, mouse movement only through the movement warning.
#include "app/Unit1.h"
#include "app/program.h"

#include "support/headless_program.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr platform::Point kCursor{15, 15};  // where the confined cursor sits, over the input catcher

class UserExit : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.application.start();
        app.loop.runFor(1000);
    }

    // What the first game's start does for the mouse exit.
    void startGame() { form.X.setEnabled(true); }

    HeadlessApplication app{{"/S"}};
    Program program{app.application};
    TForm1& form = *program.forms.Form1;
};

} // namespace

TEST_F(UserExit, AnyKeyEndsTheProgram)
{
    using platform::Key;
    struct Press {
        const char* what;
        std::function<void(TForm1&)> press;
    };
    const std::vector<Press> presses = {
        {"Backspace down", [](TForm1& f) { f.keyDown(Key::Backspace); }},
        {"Return down", [](TForm1& f) { f.keyDown(Key::Return); }},
        {"Escape down", [](TForm1& f) { f.keyDown(Key::Escape); }},
        {"an arrow down", [](TForm1& f) { f.keyDown(Key::Up); }},
        {"any other key down", [](TForm1& f) { f.keyDown(Key::Other); }},
        {"a letter typed", [](TForm1& f) { f.keyPress(U'ж'); }},
        {"a key up", [](TForm1& f) { f.keyUp(Key::Other); }},
    };
    for (const Press& p : presses) {
        HeadlessApplication other{{"/S"}};
        Program running{other.application};
        other.application.start();
        other.loop.runFor(10);
        p.press(*running.forms.Form1);
        EXPECT_TRUE(other.application.terminated()) << p.what;
        other.application.destroyForms();
    }
}

TEST(UserExitBeforeAGame, MovementsAndClicksDoNothingButADoubleClickEnds)
{
    // Without its settings file the engine stands still and no game starts.
    HeadlessApplication app{{"/S"}, {.settings = std::nullopt}};
    Program program{app.application};
    TForm1& form = *program.forms.Form1;
    app.application.start();
    app.loop.runFor(1000);
    ASSERT_EQ(app.windows.errorBoxes.size(), 1u);
    for (int i = 0; i < 10; ++i) {
        app.loop.at(1000 + 200 * i, [&] { form.mouseMove(kCursor); });
    }
    app.loop.at(3500, [&] { form.mouseClick(kCursor); });
    app.loop.at(3600, [&] { form.mouseContextMenu(kCursor); });
    app.loop.runFor(5000);
    EXPECT_FALSE(app.application.terminated());
    EXPECT_EQ(form.Edit1, "0");
    EXPECT_FALSE(form.X0.visible());

    // With the catcher disabled the double click reaches the background.
    form.mouseDoubleClick(kCursor);
    EXPECT_TRUE(app.application.terminated());
}

TEST_F(UserExit, OnceAGameHasStartedAnyClickOnTheCatcherEnds)
{
    for (auto click : {&platform::Form::mouseClick, &platform::Form::mouseDoubleClick, &platform::Form::mouseContextMenu}) {
        HeadlessApplication other{{"/S"}};
        Program p{other.application};
        other.application.start();
        other.loop.runFor(10);
        p.forms.Form1->X.setEnabled(true);
        (p.forms.Form1->*click)(kCursor);
        EXPECT_TRUE(other.application.terminated());
        other.application.destroyForms();
    }
}

TEST_F(UserExit, AModalWindowTakesAllInputFromTheMainScreen)
{
    startGame();
    platform::Form window(app.application, "result");
    app.loop.at(1500, [&] { form.keyDown(platform::Key::Other); });
    app.loop.at(1600, [&] { form.mouseClick(kCursor); });
    app.loop.at(1700, [&] { form.mouseMove(kCursor); });
    platform::Timer closer(app.loop, 2500, [&] { window.close(); });
    app.loop.at(1000, [&] {
        closer.setEnabled(true);
        window.showModal();
        closer.setEnabled(false);
    });
    app.loop.runFor(2600);
    EXPECT_FALSE(app.application.terminated());
    EXPECT_EQ(form.Edit1, "0");

    form.keyDown(platform::Key::Other);
    EXPECT_TRUE(app.application.terminated());
}

// At the fastest pace a result window stands most of the time: every touch that ends the screensaver on the table
// ends it while the window stands too, whether it reaches the table or the window.
namespace {

const std::string kFastestPace = "0\r\n0\r\n0\r\n1\r\n0\r\n\xF0\xF3\xE1\r\n10\r\n";

// The screensaver at the fastest pace until its first result window stands; then each step runs at its time,
// in ms after the window opened, with the table and the window.
struct DuringAResultWindow {
    using Step = std::function<void(TForm1& table, platform::Form& window)>;

    explicit DuringAResultWindow(std::vector<std::pair<int, Step>> steps)
    {
        app.windows.onShow = [this, steps](platform::Form& shown) {
            if (shown.name() != "Form4" && shown.name() != "Form5")
                return;
            window = &shown;
            for (const auto& [at, step] : steps)
                app.loop.at(app.loop.now() + at, [this, step = step] {
                    if (!app.application.terminated())
                        step(*program.forms.Form1, *window);
                });
            app.windows.onShow = nullptr;
        };
        app.application.start();
        app.loop.runUntil([this] { return window != nullptr && app.application.modalForm() == nullptr; }, 120'000);
    }
    ~DuringAResultWindow() { app.application.destroyForms(); }

    HeadlessApplication app{{"/S"}, {.settings = kFastestPace}};
    Program program{app.application};
    platform::Form* window = nullptr;
};

// The window's point that lies over the table's catcher, where the confined pointer stands.
platform::Point overCatcher(const platform::Form& window)
{
    return {kCursor.x - window.clientRect().left, kCursor.y - window.clientRect().top};
}

using Step = DuringAResultWindow::Step;

std::vector<std::pair<int, Step>> fiveMovements(Step move)
{
    std::vector<std::pair<int, Step>> steps;
    for (int i = 0; i < 5; ++i)
        steps.emplace_back(500 + 150 * i, move);
    return steps;
}

} // namespace

TEST(UserExitDuringAResultWindow, EveryTouchEndsTheScreensaver)
{
    struct Touch {
        const char* what;
        std::vector<std::pair<int, Step>> steps;
    };
    const auto once = [](Step step) { return std::vector<std::pair<int, Step>>{{500, std::move(step)}}; };
    const std::vector<Touch> touches = {
        {"a key down on the window", once([](TForm1&, platform::Form& w) { w.keyDown(platform::Key::Return); })},
        {"a letter typed on the window", once([](TForm1&, platform::Form& w) { w.keyPress(U'q'); })},
        {"a key up on the window", once([](TForm1&, platform::Form& w) { w.keyUp(platform::Key::Other); })},
        {"a key down on the table", once([](TForm1& t, platform::Form&) { t.keyDown(platform::Key::Other); })},
        {"a click on the catcher", once([](TForm1& t, platform::Form&) { t.mouseClick(kCursor); })},
        {"a secondary click on the catcher", once([](TForm1& t, platform::Form&) { t.mouseContextMenu(kCursor); })},
        {"a click on the window over the catcher", once([](TForm1&, platform::Form& w) { w.mouseClick(overCatcher(w)); })},
        {"a double click on the window over the catcher", once([](TForm1&, platform::Form& w) { w.mouseDoubleClick(overCatcher(w)); })},
        {"five counted movements on the table", fiveMovements([](TForm1& t, platform::Form&) { t.mouseMove(kCursor); })},
        {"five counted movements on the window", fiveMovements([](TForm1&, platform::Form& w) { w.mouseMove(overCatcher(w)); })},
    };
    for (const Touch& t : touches) {
        SCOPED_TRACE(t.what);
        DuringAResultWindow run(t.steps);
        ASSERT_NE(run.window, nullptr) << "a result window came";
        EXPECT_TRUE(run.app.application.terminated());
    }
}

// Four movements, and a single click beside the table's catcher, leave the window to its time.
TEST(UserExitDuringAResultWindow, LessThanATouchLeavesTheWindowToItsTime)
{
    std::vector<std::pair<int, Step>> steps = fiveMovements([](TForm1& t, platform::Form&) { t.mouseMove(kCursor); });
    steps.pop_back();
    steps.emplace_back(1500, [](TForm1&, platform::Form& w) { w.mouseClick({200, 100}); });
    steps.emplace_back(1600, [](TForm1& t, platform::Form&) { t.mouseClick({500, 500}); });
    DuringAResultWindow run(steps);
    ASSERT_NE(run.window, nullptr);
    EXPECT_FALSE(run.app.application.terminated());
    EXPECT_EQ(run.program.forms.Form1->Edit1, "4");
}

struct WarningCase {
    const char* name;
    std::vector<int> moves;  // ms after the game started
    int endsAt;              // the movement that ended the program, or -1 when it goes on
    // What is seen at these moments: the count, then the six warning barrels X0 X1 X11 X2 X22 X222.
    std::vector<std::pair<int, std::string>> seen;
};

TEST_F(UserExit, TheMovementWarningCountsFiveMovementsWithinOneResetPeriod)
{
    const WarningCase cases[] = {
        {"five counted movements end", {0, 200, 400, 600, 800}, 800,
         {{100, "1 ......"}, {300, "2 #....."}, {500, "3 .##..."}, {700, "4 ...###"}}},
        {"a movement inside the lockout is not counted", {0, 50, 99, 150, 170, 300, 450, 600}, 600,
         {{120, "1 ......"}, {160, "2 #....."}, {200, "2 #....."}, {500, "4 ...###"}}},
        {"a reset hides the barrels and starts the count again", {0, 200, 3100, 3300}, -1,
         {{2900, "2 #....."}, {3050, "0 ......"}, {3200, "1 ......"}, {3400, "2 #....."}}},
        {"the reset clock runs from the first counted movement, undisturbed",
         {0, 2900, 3100, 3300, 3500, 3700, 3900}, 3900,
         {{2950, "2 #....."}, {3050, "0 ......"}, {3800, "4 ...###"}}},
        {"a reset between the fourth and the fifth movement saves the screensaver", {0, 1000, 2000, 2900, 3100}, -1,
         {{2950, "4 ...###"}, {3050, "0 ......"}, {3150, "1 ......"}}},
        {"resets follow every 3000 ms", {0, 200, 5900, 6100, 6300}, -1,
         {{3050, "0 ......"}, {5950, "1 ......"}, {6050, "0 ......"}, {6200, "1 ......"}, {6350, "2 #....."}}},
    };
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessApplication other{{"/S"}};
        Program p{other.application};
        TForm1& f = *p.forms.Form1;
        other.application.start();
        other.loop.runFor(1000);
        const std::int64_t t0 = other.loop.now();
        f.X.setEnabled(true);
        int endedAt = -1;
        for (int move : c.moves) {
            other.loop.at(t0 + move, [&, move] {
                f.mouseMove(kCursor);
                if (other.application.terminated() && endedAt < 0)
                    endedAt = move;
            });
        }
        std::vector<std::pair<int, std::string>> seen;
        for (const auto& [at, expected] : c.seen) {
            other.loop.at(t0 + at, [&, at = at] {
                std::string shown = f.Edit1 + " ";
                for (const platform::Image* x : {&f.X0, &f.X1, &f.X11, &f.X2, &f.X22, &f.X222})
                    shown += x->visible() ? "#" : ".";
                seen.emplace_back(at, shown);
            });
        }
        other.loop.runFor(7000);
        EXPECT_EQ(endedAt, c.endsAt);
        EXPECT_EQ(seen, c.seen);
        other.application.destroyForms();
    }
}
