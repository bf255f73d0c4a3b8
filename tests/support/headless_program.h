// A program on the virtual clock and the recording window system, as the tests drive it.
#pragma once

#include "core/application.h"
#include "core/virtual_loop.h"
#include "headless/headless_window_system.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// Gives each test its own private runtime folder, so instance locks of tests never meet a real program's.
class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder()
    {
        char pattern[] = "/tmp/varnika-test-XXXXXX";
        path_ = ::mkdtemp(pattern);
        ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
    ~PrivateRuntimeFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct HeadlessApplication {
    explicit HeadlessApplication(std::vector<std::string> arguments, platform::FormatSettings format = {},
                                 const platform::TextMetrics* metrics = nullptr)
        : windows({1024, 768}, metrics),
          application(loop, windows, {std::move(arguments), "/opt/varnika/varnika", std::move(format)})
    {
    }

    PrivateRuntimeFolder runtime;
    platform::VirtualLoop loop;
    platform::HeadlessWindowSystem windows;
    platform::Application application;
};
