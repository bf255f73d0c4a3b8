// The window of a dialog: every element of the form as a native widget, nested as the elements are.
#pragma once

#include "core/form.h"

#include <QWidget>

#include <map>

namespace platform {

class EventLoop;
class PaintCache;
class TableScreen;

class DialogWidget : public QWidget, public FormView {
public:
    DialogWidget(Form& form, EventLoop& loop, PaintCache& cache, const TableScreen& table);
    ~DialogWidget() override;

    // The widgets follow their models by themselves.
    void invalidate(const Rect&) override {}
    void formChanged() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Form& form_;
    EventLoop& loop_;
    const TableScreen& table_;
};

} // namespace platform
