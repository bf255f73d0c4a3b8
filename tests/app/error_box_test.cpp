// The error box: each text once a run, one box at a time, a different failure after the open one, and the owner a
// box stands above.
#include "core/errors.h"
#include "core/form.h"

#include "support/headless_program.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::exception_ptr failure(const std::string& message)
{
    return std::make_exception_ptr(platform::Error(message));
}

std::vector<std::string> texts(const std::vector<platform::HeadlessWindowSystem::Box>& boxes)
{
    std::vector<std::string> shown;
    for (const auto& box : boxes)
        shown.push_back(box.text);
    return shown;
}

// The application with one plain form, shown, as its main form.
struct PlainRun {
    HeadlessApplication app{{"/S"}};
    platform::Form& main = app.application.createForm<platform::Form>(app.application, "main");
    PlainRun()
    {
        app.application.setTitle("Varnika");
        main.show();
    }
};

} // namespace

TEST(ErrorBox, ATextHasOneBoxARunAndItsRepeatsGoToTheErrorLine)
{
    PlainRun run;
    for (int game = 0; game < 3; ++game)
        run.app.application.showException(failure("Cannot create file /x/setting/mfz.dat"));
    EXPECT_EQ(texts(run.app.windows.errorBoxes), (std::vector<std::string>{"Cannot create file /x/setting/mfz.dat."}));
    EXPECT_EQ(run.app.complaints, (std::vector<std::string>(2, "Varnika: Cannot create file /x/setting/mfz.dat.")));
}

TEST(ErrorBox, TheSystemsReasonGoesToTheErrorLineAndNotIntoTheBox)
{
    PlainRun run;
    for (int game = 0; game < 2; ++game)
        run.app.application.showException(std::make_exception_ptr(
            platform::Error("Cannot create file /x/setting/mfz.dat", "No space left on device")));
    EXPECT_EQ(texts(run.app.windows.errorBoxes), (std::vector<std::string>{"Cannot create file /x/setting/mfz.dat."}));
    EXPECT_EQ(run.app.complaints,
              (std::vector<std::string>(2, "Varnika: Cannot create file /x/setting/mfz.dat: No space left on device.")));
}

TEST(ErrorBox, ADifferentFailureWhileABoxStandsHasItsOwnBoxOnceTheFirstIsAnswered)
{
    PlainRun run;
    int depth = 0, deepest = 0;
    run.app.windows.whileErrorBox = [&](const platform::HeadlessWindowSystem::Box& box) {
        deepest = std::max(deepest, ++depth);
        if (box.text == "first.") {
            // Behind the first box: the first again, a second one twice, and a third.
            run.app.application.showException(failure("first"));
            run.app.application.showException(failure("second"));
            run.app.application.showException(failure("second"));
            run.app.application.showException(std::make_exception_ptr(std::runtime_error("third")));
        }
        --depth;
    };
    run.app.application.showException(failure("first"));
    EXPECT_EQ(texts(run.app.windows.errorBoxes), (std::vector<std::string>{"first.", "second.", "third."}));
    EXPECT_EQ(deepest, 1) << "one box at a time";
    EXPECT_EQ(run.app.complaints, (std::vector<std::string>{"Varnika: first.", "Varnika: second."}));
}

TEST(ErrorBox, ARunTheUserEndedShowsNoMoreBoxesAndLosesNoMessage)
{
    PlainRun run;
    run.app.windows.whileErrorBox = [&](const platform::HeadlessWindowSystem::Box& box) {
        if (box.text == "first.") {
            run.app.application.showException(failure("waiting"));
            run.app.application.terminate();
        }
    };
    run.app.application.showException(failure("first"));
    run.app.application.showException(failure("after the end"));
    EXPECT_EQ(texts(run.app.windows.errorBoxes), (std::vector<std::string>{"first."}));
    EXPECT_EQ(run.app.complaints, (std::vector<std::string>{"Varnika: waiting.", "Varnika: after the end."}));
}

TEST(ErrorBox, StandsAboveTheModalWindowThatTakesItsOwnInputElseAboveTheMainForm)
{
    PlainRun run;
    platform::Form dialog(run.app.application, "dialog");
    platform::Form result(run.app.application, "result");
    result.passInputTo(run.main);
    std::vector<const platform::Form*> owners;
    run.app.windows.whileErrorBox = [&](const platform::HeadlessWindowSystem::Box& box) { owners.push_back(box.owner); };

    run.app.application.beginModal(dialog);
    run.app.application.showException(failure("in the dialog"));
    run.app.application.beginModal(result);
    run.app.application.showException(failure("in a result window over the dialog"));
    run.app.application.endModal(dialog);
    run.app.application.showException(failure("in a result window over the table"));
    run.app.application.endModal(result);
    EXPECT_EQ(owners, (std::vector<const platform::Form*>{&dialog, &dialog, &run.main}));
}
