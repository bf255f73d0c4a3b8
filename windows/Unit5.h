// The loss window: the three barrels never drawn, for 2500 ms between two games.
#pragma once

#include "windows/result_frame.h"

class TForm5 : public ResultFrame {
public:
    TForm5(platform::Application& application, Forms& forms);

    platform::Label Label1;
    platform::Label Label2;
    // The barrels never drawn, each number over its barrel.
    platform::Image O1;
    platform::Label P1;
    platform::Image O2;
    platform::Label P2;
    platform::Image O3;
    platform::Label P3;

    void FormActivate() override;
};
