// An engine on a headless program, with the hands a test needs to set up a shuffle or a ticket directly.
#pragma once

#include "app/Unit1.h"
#include "app/program.h"
#include "engine/Unit2.h"

#include "support/headless_program.h"

#include <string>
#include <vector>

class EngineFixture {
public:
    explicit EngineFixture(HeadlessOptions options = {}) : app({"/S"}, std::move(options)), program(app.application), screen(*program.forms.Form1), engine(*program.forms.Form2)
    {
        engine.E3 = "0";
        engine.E4 = "10";
        engine.E = " руб";
        engine.Win = platform::fromOsPath(app.folders.program());
    }

    // What the reset between games leaves for the next ticket.
    void clearTicket()
    {
        for (int r = 1; r <= 6; ++r) {
            for (int c = 0; c <= 8; ++c) {
                screen.I(r, c).hide();
                screen.I(r, c).setCaption("0");
            }
        }
        engine.U0 = "0";
        engine.UU = "0";
        engine.Edit5 = "0";
        screen.Panel2.show();
    }

    // A full pool and an empty order list, as a shuffle expects them.
    void prepareShuffle()
    {
        engine.Memo1.setText(engine.Memo3.text());
        engine.Memo2.clear();
        engine.Edit4 = "91";
    }

    // The ticket as its 54 captions, "." for a hidden cell, row by row.
    std::vector<std::string> ticket() const
    {
        std::vector<std::string> cells;
        for (int r = 1; r <= 6; ++r) {
            for (int c = 0; c <= 8; ++c)
                cells.push_back(screen.I(r, c).visible() ? screen.I(r, c).caption() : ".");
        }
        return cells;
    }

    HeadlessApplication app;
    Program program;
    TForm1& screen;
    TForm2& engine;
};
