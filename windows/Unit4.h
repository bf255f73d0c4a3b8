// The win window: the move of the win and the prize, for 2500 ms between two games.
#pragma once

#include "windows/result_frame.h"

class TForm4 : public ResultFrame {
public:
    TForm4(platform::Application& application, Forms& forms);

    platform::Label Label1;
    platform::Label Label3;   // the move of the win
    platform::Label Label2;   // the prize

    std::string Edit1 = "0";   // moves short of 88, then the prize
    std::string Edit2 = "88";

    void FormActivate() override;
};
