// Program start: the title, the forms in order, the choice of the mode, the guard, and the error box.
#include "app/Unit1.h"
#include "app/only_one_program.h"
#include "app/program.h"
#include "core/errors.h"
#include "engine/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"

#include "support/headless_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

// The three outcomes a start can have. The switch in the first test has one branch of checks for
// each value, so a new value needs a branch there and a name in modeName.
enum class Mode { Screensaver, Preview, Settings };

const char* modeName(Mode mode)
{
    switch (mode) {
    case Mode::Screensaver: return "screensaver";
    case Mode::Preview: return "preview";
    case Mode::Settings: return "settings";
    }
    return "?";
}

// One start of the program and its expected outcome. The guard is text, not a number, because it
// goes into the Edit3 field as it stands.
struct ModeCase {
    std::vector<std::string> arguments;
    const char* engineGuard;  // Edit3 of the engine when the main screen is activated
    Mode expected;
};

// The argument must match as a whole: "/S:1", "/P1234", "-s" and "s" all lead to the settings,
// while a separate second argument changes nothing. The guard matters for /S alone: "0" lets the
// screensaver run, "1" or "anything" turns the same argument into the settings, and /P stays a
// preview with either "0" or "1".
const ModeCase kModes[] = {
    {{"/S"}, "0", Mode::Screensaver},
    {{"/s"}, "0", Mode::Screensaver},
    {{"/S", "extra"}, "0", Mode::Screensaver},
    {{"/S"}, "1", Mode::Settings},
    {{"/s"}, "anything", Mode::Settings},
    {{"/P", "1234"}, "0", Mode::Preview},
    {{"/p", "1234"}, "1", Mode::Preview},
    {{"/p"}, "0", Mode::Preview},
    {{}, "0", Mode::Settings},
    {{"/c"}, "0", Mode::Settings},
    {{"/C"}, "0", Mode::Settings},
    {{"/c:1234"}, "0", Mode::Settings},
    {{"-s"}, "0", Mode::Settings},
    {{"/S:1"}, "0", Mode::Settings},
    {{"/P1234"}, "0", Mode::Settings},
    {{"s"}, "0", Mode::Settings},
    {{""}, "0", Mode::Settings},
};

// Brackets tell an empty argument from none at all. The row with "/P", "1234" and guard "0" reads
// "arguments: [/P] [1234] Edit3: 0 expected: preview".
std::string describe(const ModeCase& c)
{
    std::string text = "arguments:";
    for (const auto& a : c.arguments)
        text += " [" + a + "]";
    return text + " Edit3: " + c.engineGuard + " expected: " + modeName(c.expected);
}

} // namespace

// Each row gets a fresh application and program, so no guard, timer or shown form carries over
// from the row before.
TEST(Modes, TheFirstArgumentAndTheEngineGuardChooseTheMode)
{
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(describe(c));
        HeadlessApplication app(c.arguments);
        Program program(app.application);
        TForm1& form1 = *program.forms.Form1;
        TForm2& form2 = *program.forms.Form2;
        // The guard can be set only here: Form2 exists once the Program is built, and the main
        // screen reads the guard when it is activated after the start.
        form2.Edit3 = c.engineGuard;
        // What a user sees of the settings dialog five seconds after it opened; then the user closes it.
        struct DialogSeen {
            std::string caption;
            bool modal = false;
            bool isForm3 = false;
            int form1Left = 0;
            bool terminatedWhileOpen = false;
        };
        // Stays empty when no dialog opens, which lets the settings branch tell a missing dialog
        // from one with wrong contents.
        std::optional<DialogSeen> seen;
        // Queued before the start, so that the closing is already waiting in the loop when the
        // modal dialog opens.
        app.loop.at(5000, [&] {
            // A single shown form is the main screen itself. Without this return the screensaver
            // rows would close Form1 and end the very run they examine.
            if (app.windows.shownForms.size() < 2)
                return;
            platform::Form& dialog = *app.windows.shownForms.back();
            // The values are copied out before the close, because closing ends the program:
            // terminated() read afterwards would say nothing about the time the dialog was open.
            seen = DialogSeen{dialog.caption(), dialog.modal(), &dialog == program.forms.Form3,
                              form1.clientRect().left, app.application.terminated()};
            dialog.close();
        });
        app.application.start();
        app.loop.runFor(10'000);

        switch (c.expected) {
        case Mode::Screensaver:
            EXPECT_FALSE(app.application.terminated());
            EXPECT_EQ(form1.windowState(), platform::WindowState::Maximized);
            EXPECT_EQ(form1.clientRect(), (platform::Rect{0, 0, 1024, 768}));
            EXPECT_EQ(form1.Image3.bounds(), (platform::Rect{0, 0, 1024, 768}));
            EXPECT_TRUE(app.windows.cursorConfined);
            // Left, top, width and height: a square of ten pixels a side, covering 10 to 19 both
            // ways.
            EXPECT_EQ(app.windows.cursorRect, (platform::Rect{10, 10, 10, 10}));
            EXPECT_TRUE(app.windows.cursorHidden);
            // The guard went from "0" to "1" during activation. With "1" in place, the same /S
            // would choose the settings, as the table's fourth row shows.
            EXPECT_EQ(form2.Edit3, "1");
            EXPECT_EQ(form2.Win, app.folders.program().string());  // the engine start-up ran
            // Any one of the three timers will do, so the check does not depend on the stage the
            // engine has reached after ten seconds.
            EXPECT_TRUE(form2.Timer1.enabled() || form2.Timer2.enabled() || form2.Timer3.enabled());
            EXPECT_EQ(app.windows.shownForms.size(), 1u);
            break;
        case Mode::Preview:
            EXPECT_TRUE(app.application.terminated());
            EXPECT_EQ(form1.clientRect().left, -1000);
            EXPECT_FALSE(app.windows.cursorConfined);
            // The main screen counts as shown even though it stands off the screen at -1000.
            EXPECT_EQ(app.windows.shownForms.size(), 1u);
            // The field still has its starting text. The engine start-up would have replaced it
            // with the program's folder, as the screensaver branch checks.
            EXPECT_EQ(form2.Win, "Win");
            break;
        case Mode::Settings:
            // ASSERT and not EXPECT, since the lines below dereference seen. A failure here also
            // leaves the whole test, so later rows are not tried.
            ASSERT_TRUE(seen.has_value()) << "no settings dialog was shown";
            EXPECT_EQ(seen->caption, "Настройки заставки");
            EXPECT_TRUE(seen->modal);
            EXPECT_FALSE(seen->isForm3) << "the dialog shown is a fresh one, not the Form3 created at start";
            EXPECT_EQ(seen->form1Left, -1000);
            EXPECT_FALSE(seen->terminatedWhileOpen);
            EXPECT_NE(form1.windowState(), platform::WindowState::Maximized);
            EXPECT_FALSE(app.windows.cursorConfined);
            EXPECT_FALSE(app.windows.cursorHidden);
            EXPECT_EQ(app.windows.shownForms.size(), 2u);
            EXPECT_FALSE(form2.Timer1.enabled());  // the engine never starts
            EXPECT_EQ(form2.Memo1.count(), 90u);
            // Every way out of the dialog ends the program.
            EXPECT_TRUE(app.application.terminated());
            // The loop was asked for 10,000 ms but its clock stands at 5000: it stopped at the
            // moment the dialog was closed.
            EXPECT_EQ(app.loop.now(), 5000);
            break;
        }
        EXPECT_TRUE(app.windows.errorBoxes.empty());
    }
}

TEST(Modes, TheApplicationIsTitledAndCreatesTheFiveFormsInOrder)
{
    HeadlessApplication app({"/S"});
    Program program(app.application);
    EXPECT_EQ(app.application.title(), "Varnika");
    EXPECT_EQ(app.application.mainForm(), program.forms.Form1);
    EXPECT_NE(program.forms.Form2, nullptr);
    EXPECT_EQ(program.forms.Form3->name(), "Form3");
    EXPECT_EQ(program.forms.Form4->name(), "Form4");
    EXPECT_EQ(program.forms.Form5->name(), "Form5");
    // Only the main screen is shown by the start itself.
    app.application.start();
    app.loop.runFor(10);
    // Comparing the whole list also catches Form1 being shown twice, not just a second form
    // appearing.
    EXPECT_EQ(app.windows.shownForms, (std::vector<platform::Form*>{program.forms.Form1}));
}

TEST(Modes, TheMainScreenActivatesOnceAndTheEngineStartsOnce)
{
    HeadlessApplication app({"/S"});
    Program program(app.application);
    int activations = 0;
    // The wrapper counts and then passes the call on. Without FormActivate the engine would not
    // start and the guard would not become "1".
    program.forms.Form1->OnActivate = [&] {
        ++activations;
        program.forms.Form1->FormActivate();
    };
    app.application.start();
    app.loop.runFor(60'000);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(program.forms.Form2->Edit3, "1");
}

TEST(Modes, ASecondInstanceEndsInsideTheFirstFormWithExitCodeZeroAndShowsNothing)
{
    HeadlessApplication app({"/S"});
    // This lock plays the running first instance, so it has to be taken before any Program is
    // built.
    platform::InstanceLock running(TOnlyOneProgram::MutexName);
    ASSERT_TRUE(running.held());

    EXPECT_THROW(Program{app.application}, platform::ProcessExit);
    // The same exit that the constructor throws as ProcessExit comes out of runProgram as an
    // ordinary return value.
    EXPECT_EQ(runProgram(app.application), 0);
    EXPECT_TRUE(app.windows.shownForms.empty());
    EXPECT_TRUE(app.windows.errorBoxes.empty());
    // The exit comes so early that no form has become the main one.
    EXPECT_EQ(app.application.mainForm(), nullptr);
}

TEST(Modes, ALockFolderOpenToOthersIsReportedInOneLineAndTheProgramRunsAsTheFirst)
{
    HeadlessApplication app({"/S"});
    const std::filesystem::path folder = app.folders.home() / ".cache" / "varnika";
    // Made in advance with open permissions, so that the program finds the folder already there
    // instead of creating its own.
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::all);

    Program first(app.application);
    HeadlessApplication other({"/S"});
    // The second program's home is the first one's: they look for the same lock.
    ::setenv("HOME", app.folders.home().c_str(), 1);
    // With a working lock this second Program would throw ProcessExit, since first is still alive.
    EXPECT_NO_THROW(Program{other.application});

    const std::string line = "varnika: the lock folder " + folder.string()
        + " is open to other users; running without the single-instance lock";
    EXPECT_EQ(app.complaints, std::vector<std::string>{line});
    EXPECT_EQ(other.complaints, std::vector<std::string>{line});
    EXPECT_FALSE(std::filesystem::exists(folder / platform::InstanceLock::fileName(TOnlyOneProgram::MutexName)));
}

TEST(Modes, TheFirstInstanceKeepsTheLockUntilItEnds)
{
    HeadlessApplication first({"/S"});
    auto program = std::make_unique<Program>(first.application);
    // The probing lock is a temporary that is gone at the end of the statement, so it cannot
    // itself block the next probe.
    EXPECT_FALSE(platform::InstanceLock(TOnlyOneProgram::MutexName).held());
    // Destroying the forms is enough to free the lock, although the Program object still exists.
    first.application.destroyForms();
    EXPECT_TRUE(platform::InstanceLock(TOnlyOneProgram::MutexName).held());
}

// Runs a screensaver that stands beside others for a while, with the fastest pace, and gives its games count.
std::string gamesShownAfter(HeadlessApplication& app, Program& program, int ms)
{
    app.application.start();
    app.loop.runFor(ms);
    // The whole caption is returned, words included, so callers compare it with text such as
    // "Сыгранно игр: 12" and not with a bare number.
    return program.forms.Form1->Label3.caption();
}

TEST(Instances, OfRunsSideBySideOnlyTheOneHoldingTheLockCountsAndAPreviewCountsNothing)
{
    // The first line is the games count, starting from 0; the comparison with the holder's caption
    // below relies on that place.
    const std::string fast = "0\r\n0\r\n0\r\n1\r\n1\r\nrub\r\n10\r\n";
    HeadlessOptions sideBySide{.settings = fast, .instances = platform::Instances::SideBySide};
    HeadlessOptions preview{.settings = fast, .instances = platform::Instances::Preview};

    HeadlessApplication previewFirst({"/S"}, preview);
    Program previewProgram(previewFirst.application);
    HeadlessApplication holder({"/S"}, sideBySide);
    ::setenv("HOME", previewFirst.folders.home().c_str(), 1); // one home, one lock for all three
    Program holderProgram(holder.application);
    HeadlessApplication other({"/S"}, sideBySide);
    ::setenv("HOME", previewFirst.folders.home().c_str(), 1);
    // Built while the holder has the lock, yet it does not throw: a side-by-side run goes on
    // without the lock.
    Program otherProgram(other.application);

    EXPECT_FALSE(platform::InstanceLock(TOnlyOneProgram::MutexName).held()) << "the holder keeps the lock";
    // The three runs follow one another, each on its own loop. All the programs live to the end of
    // the test, so the lock stays with the holder throughout.
    const std::string shownByPreview = gamesShownAfter(previewFirst, previewProgram, 30'000);
    const std::string shownByHolder = gamesShownAfter(holder, holderProgram, 30'000);
    const std::string shownByOther = gamesShownAfter(other, otherProgram, 30'000);

    // All three play and show their own games; only the holder's file counts them.
    for (const std::string& shown : {shownByPreview, shownByHolder, shownByOther})
        EXPECT_NE(shown, "Сыгранно игр: 0");
    // The file is compared whole, so a rewrite that changed any other setting would fail here too.
    EXPECT_EQ(previewFirst.folders.readSettings(), fast);
    EXPECT_EQ(other.folders.readSettings(), fast);
    const std::string holderFile = holder.folders.readSettings();
    // A file starting "12\r\n" gives "12" from substr, which must match the caption "Сыгранно игр:
    // 12".
    EXPECT_EQ("Сыгранно игр: " + holderFile.substr(0, holderFile.find("\r\n")), shownByHolder);
    EXPECT_TRUE(other.complaints.empty());
    EXPECT_TRUE(other.windows.errorBoxes.empty());

    // One screensaver is heard, not one per monitor: the others open their sounds but never play them.
    const auto plays = [](const HeadlessApplication& app) {
        return std::count_if(app.audio.events.begin(), app.audio.events.end(),
                             [](const auto& event) { return event.action == "play"; });
    };
    const auto opens = [](const HeadlessApplication& app) {
        // The action carries more text after "open ", hence a prefix here where "play" is compared
        // whole.
        return std::count_if(app.audio.events.begin(), app.audio.events.end(),
                             [](const auto& event) { return event.action.starts_with("open "); });
    };
    EXPECT_GT(plays(holder), 100);
    EXPECT_EQ(plays(other), 0);
    EXPECT_EQ(plays(previewFirst), 0);
    EXPECT_GT(opens(other), 100);
}

TEST(Instances, ARunStartedByHandStillEndsBesideAScreensaverThatHoldsTheLock)
{
    HeadlessApplication holder({"/S"}, {.instances = platform::Instances::SideBySide});
    Program holderProgram(holder.application);
    // Default options, unlike the holder's: without SideBySide a taken lock ends the start, even
    // with no arguments.
    HeadlessApplication byHand({});
    ::setenv("HOME", holder.folders.home().c_str(), 1);
    EXPECT_THROW(Program{byHand.application}, platform::ProcessExit);
}

TEST(Modes, AKeyEndsTheScreensaverAfterItsHandlerCompletes)
{
    HeadlessApplication app({"/S"});
    Program program(app.application);
    app.application.start();
    app.loop.runFor(10);
    // The time is a point on the loop's clock and not a delay: 10 ms have already passed, and the
    // key still comes at 1000.
    app.loop.at(1000, [&] { program.forms.Form1->OnKeyDown(platform::Key::Other); });
    app.loop.runFor(2000);
    EXPECT_TRUE(app.application.terminated());
    // Without the key the clock would have reached 2010.
    EXPECT_EQ(app.loop.now(), 1000);
}

TEST(ErrorBox, AnErrorEscapingAHandlerIsShownAndTheProgramGoesOn)
{
    struct Case {
        const char* message;
        const char* shown;
    };
    // A full stop is added where the message lacks one and not doubled where it has one.
    const Case cases[] = {
        {"Could not convert variant of type (String) into type (Double)",
         "Could not convert variant of type (String) into type (Double)."},
        {"Cannot open file /opt/varnika/setting/mfz.dat", "Cannot open file /opt/varnika/setting/mfz.dat."},
        {"Already a sentence.", "Already a sentence."},
        {"Файл не найден", "Файл не найден."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        HeadlessApplication app({"/S"});
        Program program(app.application);
        int ticksAfter = 0;
        platform::Timer failing(app.loop, 100, [&] { throw platform::Error(c.message); });
        // Due at the same moments as the failing timer, so it shows whether an error costs its
        // neighbour a tick.
        platform::Timer steady(app.loop, 100, [&] { ++ticksAfter; });
        failing.setEnabled(true);
        steady.setEnabled(true);
        app.application.start();
        app.loop.runFor(100);
        // Switched off after one failure; left on, it would throw again at 200 and 300 and the
        // single-box check would fail.
        failing.setEnabled(false);
        app.loop.runFor(200);

        ASSERT_EQ(app.windows.errorBoxes.size(), 1u);
        EXPECT_EQ(app.windows.errorBoxes[0].title, "Varnika");
        EXPECT_EQ(app.windows.errorBoxes[0].text, c.shown);
        // Ticks at 100, 200 and 300: the one due at the moment of the error is not lost.
        EXPECT_EQ(ticksAfter, 3);
        EXPECT_FALSE(app.application.terminated());
    }
}
