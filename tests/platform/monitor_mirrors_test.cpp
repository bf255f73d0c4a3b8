// The mirrors of the table's screen on the other monitors: made only while a form covers the table's monitor,
// one for each monitor given and for no other, each showing the forms as they stand bottom to top, the later
// ones too; gone when the covering form hides.
#include "core/form.h"
#include "core/hosted_screen.h"
#include "core/monitor_mirrors.h"
#include "headless/headless_program.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A mirror window of a monitor: its screen, and how often it was fitted to its monitor again.
struct Mirror {
    explicit Mirror(std::string name) : monitor(std::move(name)) {}
    platform::HostedScreen& screen() { return hosted; }

    std::string monitor;
    int refits = 0;
    platform::HostedScreen hosted{[](const platform::Rect&) {}, {1024, 768}, platform::HostedScreen::Role::Mirror};
};

class MirrorSet : public ::testing::Test {
protected:
    // Keeps mirrors for the monitors named; notes each window made.
    void keep(const std::vector<std::string>& monitors)
    {
        set.keep(
            monitors,
            [this](const std::string& monitor) {
                auto window = std::make_unique<Mirror>(monitor);
                made.push_back(window.get());
                return window;
            },
            [](const std::string&, Mirror& window) { ++window.refits; });
    }

    platform::HeadlessProgram program{{.environment = {{}, "/opt/varnika/varnika", {}}}};
    platform::Form table{program.application, "table"};
    platform::Form result{program.application, "result"};
    platform::MonitorMirrorSet<std::string, Mirror> set;
    std::vector<Mirror*> made;
};

} // namespace

TEST_F(MirrorSet, NoMirrorUntilAFormCoversTheTablesMonitor)
{
    set.show(table);
    keep({"DP-2"});
    EXPECT_EQ(set.count(), 0u);
    set.cover(table);
    keep({"DP-2"});
    EXPECT_EQ(set.count(), 1u);
}

TEST_F(MirrorSet, AMirrorMadeLaterShowsTheFormsBottomToTop)
{
    set.show(table);
    set.cover(table);
    set.show(result);
    set.show(table);
    set.show(result); // shown again: stays one, on top
    keep({"DP-2", "HDMI-1"});
    ASSERT_EQ(made.size(), 2u);
    for (Mirror* mirror : made)
        EXPECT_EQ(mirror->screen().top(), &result) << mirror->monitor;
    set.hide(result);
    for (Mirror* mirror : made)
        EXPECT_EQ(mirror->screen().top(), &table) << mirror->monitor;
}

TEST_F(MirrorSet, MonitorsThatStayAreFittedAgainAndThoseGoneLoseTheirMirror)
{
    set.show(table);
    set.cover(table);
    keep({"DP-2", "HDMI-1"});
    Mirror* stays = made[0];
    keep({"DP-2", "DP-3"});
    EXPECT_EQ(set.count(), 2u);
    ASSERT_EQ(made.size(), 3u); // DP-3's is new; DP-2's is the same window, fitted again
    EXPECT_EQ(made[2]->monitor, "DP-3");
    EXPECT_EQ(stays->refits, 1);
    EXPECT_EQ(made[2]->screen().top(), &table);
}

TEST_F(MirrorSet, TheCoveringFormHiddenOrDroppedTakesEveryMirror)
{
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "dropped" : "hidden");
        set.show(table);
        set.cover(table);
        keep({"DP-2"});
        ASSERT_EQ(set.count(), 1u);
        drop ? set.release(table) : set.hide(table);
        EXPECT_EQ(set.count(), 0u);
        EXPECT_FALSE(set.covering());
        keep({"DP-2"});
        EXPECT_EQ(set.count(), 0u);
    }
}
