// Renders a form of the program in any state to a PNG, without a display: for the README and for looking.
//
//   varnika_render OUT.png [--form Form1|Form4|Form5] [--size 1024x768] [--host WxH] [--scale S] [--run MS] [CHANGE...]
//
// With --host the table (and the result window over it, centred on the screen of --size) is drawn as it
// appears in a window of that size: scaled uniformly to fit, centred, the background filling the window; in a
// window of more pixels than the program draws, in the drawn part in its middle, the rest in the surround colour.
// With --scale the screen of --size has S device pixels to a form pixel, as a monitor of more dots an inch under
// Windows: the table is drawn S times larger from the screen's corner, the background filling the screen, and a
// result window S times larger where it stands on that screen.
//
// The program starts in screensaver mode on a virtual clock and plays for MS milliseconds (0 by default); then
// each CHANGE is applied to the named element of the form: "Label5=Ход: 17" sets a caption, "N17+" shows,
// "N17-" hides, "N17@barrel_39x40" gives a picture by its resource name.
#include "app/Unit1.h"
#include "app/program.h"
#include "core/element.h"
#include "core/hosted_area.h"
#include "core/viewport.h"
#include "headless/headless_program.h"
#include "qt/fonts.h"
#include "qt/qt_painter.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "store/settings_file.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

platform::Element* findElement(const platform::Form& form, const std::string& name)
{
    for (platform::Element* e : form.elements()) {
        if (e->name() == name)
            return e;
    }
    return nullptr;
}

// Applies one change; tells what was wrong with it, or nothing.
std::string apply(const platform::Form& form, const std::string& change)
{
    const auto op = change.find_first_of("=+-@");
    if (op == std::string::npos || op == 0)
        return "not a change: " + change;
    platform::Element* element = findElement(form, change.substr(0, op));
    if (!element)
        return "no element " + change.substr(0, op) + " on " + form.name();
    const std::string value = change.substr(op + 1);
    switch (change[op]) {
    case '+': element->show(); break;
    case '-': element->hide(); break;
    case '=':
        if (auto* label = dynamic_cast<platform::Label*>(element))
            label->setCaption(value);
        else
            return element->name() + " has no caption";
        break;
    case '@': {
        auto* image = dynamic_cast<platform::Image*>(element);
        if (!image)
            return element->name() + " shows no picture";
        const QImage picture(QString::fromStdString(":/pictures/" + value + ".png"));
        if (picture.isNull())
            return "no picture " + value;
        image->setPicture({value, {picture.width(), picture.height()}});
        break;
    }
    }
    return {};
}

// The form alone pixel for pixel; or, in a host window, the table scaled into it with the form (when it is
// another) over the table where it stands on the screen, at the same scale.
QImage render(const platform::Form& table, const platform::Form& form, platform::Size host, double scale,
             platform::Size screenDevice, platform::PaintCache& cache)
{
    const bool dense = scale != 1.0;
    if (!dense && (host.width <= 0 || host.height <= 0))
        return platform::renderForm(form, cache);
    const platform::Rect screen = table.clientRect();
    QImage image;
    platform::Viewport viewport;
    if (dense) {
        viewport = platform::cornerViewport(scale, screenDevice);
        image = platform::renderForm(table, cache, viewport);
    } else {
        const platform::HostedArea area = platform::hostedArea({screen.width, screen.height}, host);
        const platform::Rect& drawn = area.drawn;
        viewport = area.screen;
        image = QImage(host.width, host.height, QImage::Format_RGB32);
        const platform::Color surround = platform::kSurroundColour;
        image.fill(QColor(surround.r, surround.g, surround.b));
        QPainter painter(&image);
        painter.drawImage(drawn.left, drawn.top,
                          platform::renderForm(table, cache, platform::fitViewport({screen.width, screen.height},
                                                                                   {drawn.width, drawn.height})));
    }
    if (&form != &table) {
        const platform::Rect window = form.clientRect();
        const platform::Viewport scaled = platform::scaledViewport(viewport.scale(), {window.width, window.height});
        const platform::Rect place = viewport.toDevice(window);
        QPainter painter(&image);
        painter.drawImage(place.left, place.top, platform::renderForm(form, cache, scaled));
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: varnika_render OUT.png [--form Form1|Form4|Form5] [--size WxH] [--host WxH] [--scale S] [--run MS] [CHANGE...]\n";
        return 2;
    }
    // A scratch folder of its own, also its home folder: the render never meets a running screensaver's
    // instance lock.
    char scratch[] = "/tmp/varnika-render-XXXXXX";
    if (!::mkdtemp(scratch))
        return 1;
    ::setenv("HOME", scratch, 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication qtApplication(argc, argv);

    std::string out = argv[1], formName = "Form1";
    platform::Size screen{1024, 768}, host{};
    double scale = 1.0;
    long runMs = 0;
    std::vector<std::string> changes;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--form" && i + 1 < argc)
            formName = argv[++i];
        else if (arg == "--size" && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &screen.width, &screen.height);
        else if (arg == "--host" && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &host.width, &host.height);
        else if (arg == "--scale" && i + 1 < argc)
            scale = std::atof(argv[++i]);
        else if (arg == "--run" && i + 1 < argc)
            runMs = std::atol(argv[++i]);
        else
            changes.push_back(arg);
    }

    if (!(scale >= 1.0)) {
        std::cerr << "--scale takes a scale of 1 or more\n";
        return 2;
    }
    int status = 0;
    {
        platform::PaintCache cache;
        platform::QtTextMetrics metrics(cache.captions());
        // A program folder of its own, so that with --run the engine plays real games (sound off, pace 1500).
        const std::filesystem::path folder = std::filesystem::path(scratch) / "program";
        std::filesystem::create_directories(folder / "setting");
        platform::Lines settings = store::shippedLines();
        store::replaceLine(settings, store::SettingsLine::Sound, "0");
        std::ofstream(folder / "setting" / "mfz.dat", std::ios::binary) << settings.toBytes();
        // The forms see the screen in their own pixels, as many as the screen shows at the scale.
        platform::HeadlessProgram run({.environment = {{"/S"}, folder / "varnika", {",", ":"}, [] { return 2026; }},
                                       .screen = platform::cornerViewport(scale, screen).design(),
                                       .metrics = &metrics});
        Program program(run.application);
        run.application.start();
        run.loop.runFor(runMs);

        const platform::Form* form = program.forms.Form1;
        if (formName == "Form4")
            form = program.forms.Form4;
        else if (formName == "Form5")
            form = program.forms.Form5;
        for (const std::string& change : changes) {
            if (const std::string problem = apply(*form, change); !problem.empty()) {
                std::cerr << problem << "\n";
                status = 2;
            }
        }
        if (status == 0 && !render(*program.forms.Form1, *form, host, scale, screen, cache).save(QString::fromStdString(out))) {
            std::cerr << "cannot write " << out << "\n";
            status = 1;
        }
    }
    std::filesystem::remove_all(scratch);
    return status;
}
