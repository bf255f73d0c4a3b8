// The X11 screensaver daemons' convention: which command lines draw into which window, and which are refused.
#include "core/errors.h"
#include "qt/hack_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::HackRequest;
using Target = HackRequest::Target;

struct Case {
    std::vector<std::string> arguments;
    const char* xscreensaverWindow;
    std::optional<Target> target;   // none: not a hack's command line
    std::optional<std::uint32_t> window;
};

const Case kCases[] = {
    {{"--root"}, nullptr, Target::Root, std::nullopt},
    {{"-root"}, nullptr, Target::Root, std::nullopt},
    {{"--root"}, "12345", Target::Root, 12345u},
    {{"-root"}, "0x1e00007", Target::Root, 0x1e00007u},
    {{"--root"}, "0X1E00007", Target::Root, 0x1e00007u},
    {{"--window-id", "4194311"}, "999", Target::Window, 4194311u},
    {{"-window-id", "0x400007"}, nullptr, Target::Window, 0x400007u},
    // Looked at before the modes, wherever they stand.
    {{"/s", "--root"}, nullptr, Target::Root, std::nullopt},
    {{"/p", "1234"}, "0x1e00007", std::nullopt, std::nullopt},
    {{"/s"}, "0x1e00007", std::nullopt, std::nullopt},
    {{}, nullptr, std::nullopt, std::nullopt},
    {{"root"}, nullptr, std::nullopt, std::nullopt},
    {{"---root"}, nullptr, std::nullopt, std::nullopt},
};

TEST(HackRequest, TheCommandLineAndTheDaemonsVariableNameTheWindow)
{
    for (const Case& c : kCases) {
        const std::optional<HackRequest> request = platform::hackRequestOf(c.arguments, c.xscreensaverWindow);
        const std::string about = (c.arguments.empty() ? std::string("(none)") : c.arguments.front()) + " " +
                                  (c.xscreensaverWindow ? c.xscreensaverWindow : "(unset)");
        ASSERT_EQ(request.has_value(), c.target.has_value()) << about;
        if (!request)
            continue;
        EXPECT_EQ(request->target, *c.target) << about;
        EXPECT_EQ(request->window, c.window) << about;
        EXPECT_EQ(request->preview(), *c.target == Target::Window) << about;
    }
}

TEST(HackRequest, AnythingButTheIdOfAWindowIsRefusedWithItsSourceNamed)
{
    const char* notIds[] = {"", "0", "0x", "0x0", "garbage", "12ab", "-5", "+5", " 5", "5 ", "0x20000000",
                            "99999999999", "1e3", "0b101"};
    for (const char* text : notIds) {
        try {
            platform::hackRequestOf({"--root"}, text);
            ADD_FAILURE() << "XSCREENSAVER_WINDOW \"" << text << "\" was taken";
        } catch (const platform::Error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("XSCREENSAVER_WINDOW \"" + std::string(text) + "\" is not an X window id", 0), 0u)
                << error.what();
        }
        EXPECT_THROW(platform::hackRequestOf({"-window-id", text}, nullptr), platform::Error) << text;
    }
    EXPECT_THROW(platform::hackRequestOf({"--window-id"}, nullptr), platform::Error);
}

} // namespace
