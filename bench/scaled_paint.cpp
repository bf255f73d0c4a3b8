// What painting one move costs with the table pixel for pixel and scaled into larger windows: the program plays
// on a virtual clock, and after each move every window paints the places it changed into an image of its own
// size, as the window's repaint would. Prints the median and the 90th percentile per move in microseconds.
//
//   varnika_scaled_paint [moves]   (400 by default)
#include "app/Unit1.h"
#include "app/program.h"
#include "core/form.h"
#include "core/paint_plan.h"
#include "core/view_damage.h"
#include "core/viewport.h"
#include "core/viewport_painter.h"
#include "headless/headless_program.h"
#include "qt/fonts.h"
#include "qt/qt_painter.h"
#include "store/settings_file.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One window showing the table through a viewport: it keeps its damage and entries as the Qt window does and
// paints into an image of its size.
class Window : public platform::FormView {
public:
    Window(const char* name, platform::Size size, platform::PaintCache& cache)
        : name_(name), image_(size.width, size.height, QImage::Format_RGB32), cache_(cache)
    {
        damage_.setViewport(platform::fitViewport({1024, 768}, size));
    }

    void invalidate(const platform::Rect& rect) override { record(damage_.changed(rect)); }
    void elementChanged(const platform::Element& element, const platform::Rect& rect) override
    {
        entries_.elementChanged(element);
        record(damage_.changed(element, rect));
    }
    void formChanged() override { entries_.forgetAll(); }

    // Paints what changed since the last paint; returns the microseconds it took.
    double paint(const platform::Form& form)
    {
        if (region_.empty())
            return 0;
        const auto start = std::chrono::steady_clock::now();
        const std::vector<platform::Rect> places = damage_.places(region_);
        region_.clear();
        QPainter painter(&image_);
        platform::QtPainter device(painter, cache_);
        platform::ViewportPainter elementPainter(device, damage_.viewport());
        platform::paintForm(elementPainter, form, entries_.of(form), places, damage_.viewport().visibleArea());
        painter.end();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    void paintWhole(const platform::Form& form)
    {
        region_ = {{0, 0, image_.width(), image_.height()}};
        paint(form);
    }

    const char* name() const { return name_; }
    double scale() const { return damage_.viewport().scale(); }
    std::vector<double> costs;

private:
    void record(const platform::Rect& rect)
    {
        if (!rect.empty())
            region_.push_back(rect);
    }

    const char* name_;
    QImage image_;
    platform::PaintCache& cache_;
    platform::ViewDamage damage_;
    platform::PaintEntries entries_;
    std::vector<platform::Rect> region_;
};

// Every window hears every change.
class AllWindows : public platform::FormView {
public:
    explicit AllWindows(std::vector<std::unique_ptr<Window>>& windows) : windows_(windows) {}
    void invalidate(const platform::Rect& rect) override
    {
        for (auto& w : windows_)
            w->invalidate(rect);
    }
    void elementChanged(const platform::Element& element, const platform::Rect& rect) override
    {
        for (auto& w : windows_)
            w->elementChanged(element, rect);
    }
    void formChanged() override
    {
        for (auto& w : windows_)
            w->formChanged();
    }

private:
    std::vector<std::unique_ptr<Window>>& windows_;
};

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

} // namespace

int main(int argc, char** argv)
{
    const int moves = argc > 1 ? std::atoi(argv[1]) : 400;
    char scratch[] = "/tmp/varnika-bench-XXXXXX";
    if (!::mkdtemp(scratch))
        return 1;
    ::setenv("HOME", scratch, 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QGuiApplication qtApplication(qtArgc, argv);
    {
        platform::PaintCache cache;
        platform::QtTextMetrics metrics(cache.captions());
        const std::filesystem::path folder = std::filesystem::path(scratch) / "program";
        std::filesystem::create_directories(folder / "setting");
        platform::Lines settings = store::shippedLines();
        store::replaceLine(settings, store::SettingsLine::Sound, "0");
        std::ofstream(folder / "setting" / "mfz.dat", std::ios::binary) << settings.toBytes();
        platform::HeadlessProgram run(
            {.environment = {{"/S"}, folder / "varnika", {",", ":"}, [] { return 2026; }}, .metrics = &metrics});
        Program program(run.application);
        run.application.start();
        TForm1& table = *program.forms.Form1;

        std::vector<std::unique_ptr<Window>> shown;
        shown.push_back(std::make_unique<Window>("1024x768", platform::Size{1024, 768}, cache));
        shown.push_back(std::make_unique<Window>("1920x1080", platform::Size{1920, 1080}, cache));
        shown.push_back(std::make_unique<Window>("3840x2160", platform::Size{3840, 2160}, cache));
        AllWindows all(shown);
        table.attachView(&all);
        // The first frame of each, which also makes the scaled pictures once.
        for (auto& w : shown)
            w->paintWhole(table);

        for (int move = 0; move < moves;) {
            const std::string caption = table.Label5.caption();
            run.loop.runFor(10);
            if (table.Label5.caption() == caption || table.Label5.caption().rfind("Ход: ", 0) != 0) {
                // Not a move: the shuffles and the reset between games are painted but not counted.
                for (auto& w : shown)
                    w->paint(table);
                continue;
            }
            ++move;
            for (auto& w : shown)
                w->costs.push_back(w->paint(table));
        }
        std::printf("%-10s %-8s %12s %12s\n", "window", "scale", "median-us", "p90-us");
        for (const auto& w : shown)
            std::printf("%-10s %-8.5f %12.1f %12.1f\n", w->name(), w->scale(), percentile(w->costs, 0.5),
                        percentile(w->costs, 0.9));
        table.attachView(nullptr);
    }
    std::filesystem::remove_all(scratch);
    return 0;
}
