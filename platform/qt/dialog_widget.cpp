// The window of a dialog: every element of the form as a native widget, nested as the elements are.
#include "qt/dialog_widget.h"

#include "core/element.h"
#include "core/event_loop.h"
#include "qt/control_widgets.h"
#include "qt/table_screen.h"

#include <QCloseEvent>

namespace platform {

DialogWidget::DialogWidget(Form& form, EventLoop& loop, PaintCache& cache, const TableScreen& table)
    : form_(form), loop_(loop), table_(table)
{
    setAutoFillBackground(true);
    const Color c = form.color();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(c.r, c.g, c.b));
    setPalette(palette);

    // Parents come before their children in the form's list, so each child finds its parent's widget.
    std::map<const Element*, QWidget*> containers;
    for (Element* element : form.elements()) {
        QWidget* parent = this;
        if (element->parent()) {
            auto it = containers.find(element->parent());
            if (it == containers.end())
                continue;
            parent = it->second;
        }
        if (QWidget* widget = makeControlWidget(*element, parent, loop, cache))
            containers[element] = widget;
    }
    formChanged();
}

DialogWidget::~DialogWidget()
{
    // The widgets go first; the models must not call them afterwards.
    for (Element* element : form_.elements())
        element->setChangeListener(nullptr);
}

void DialogWidget::formChanged()
{
    setWindowTitle(QString::fromStdString(form_.caption()));
    const Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                  Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint;
    if (windowFlags() != flags)
        setWindowFlags(flags);
    setWindowModality(form_.modal() ? Qt::ApplicationModal : Qt::NonModal);
    const Rect r = form_.clientRect();
    setGeometry(table_.toDesktop(r));
    setFixedSize(r.width, r.height);
}

void DialogWidget::closeEvent(QCloseEvent* event)
{
    // The form decides, through its own close(), whether the close box closes it.
    event->ignore();
    loop_.deliver([this] { form_.closeRequested(); });
}

} // namespace platform
