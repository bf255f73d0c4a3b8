// The window system on Qt Widgets: a window per shown form on the table's monitor, a mirror of it on every other
// monitor while the program covers the screen, the cursor, and the message boxes.
#include "qt/qt_window_system.h"

#include "core/event_loop.h"
#include "core/application.h"
#include "core/element.h"
#include "qt/control_widgets.h"
#include "qt/desktop_launch.h"
#include "qt/dialog_widget.h"
#include "qt/form_widget.h"
#include "qt/qt_text.h"
#include "qt/x11_focus.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace platform {

QtWindowSystem::QtWindowSystem(EventLoop& loop)
    : loop_(loop),
      metrics_(cache_.captions()),
      x11Monitors_([this] { monitorsChanged(); }),
      mirrors_(table_, loop, cache_, [this](QWidget& mirror) { confinement_.alsoFor(mirror); },
               [this](const QScreen& monitor) { return placeOf(monitor); })
{
    table_.placeMonitorsBy([this](const QScreen& monitor) { return placeOf(monitor); });
    const auto follow = [this](QScreen* screen) {
        monitorNews_.push_back(QObject::connect(screen, &QScreen::geometryChanged, [this] { monitorsChanged(); }));
    };
    for (QScreen* screen : QGuiApplication::screens())
        follow(screen);
    monitorNews_.push_back(QObject::connect(qGuiApp, &QGuiApplication::screenAdded, [this, follow](QScreen* screen) {
        follow(screen);
        monitorsChanged();
    }));
    monitorNews_.push_back(
        QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, [this](QScreen*) { monitorsChanged(); }));
}

QtWindowSystem::~QtWindowSystem()
{
    for (const QMetaObject::Connection& news : monitorNews_)
        QObject::disconnect(news);
    releaseCursor();
}

bool QtWindowSystem::painted(const Form& form)
{
    return std::none_of(form.elements().begin(), form.elements().end(), [](const Element* e) { return isControl(*e); });
}

QRect QtWindowSystem::placeOf(const QScreen& monitor) const
{
    return x11Monitors_.geometry(monitor.name()).value_or(monitor.geometry());
}

void QtWindowSystem::monitorsChanged()
{
    // A window of the table's follows its monitor; one on a monitor gone comes to the primary one.
    for (auto& [form, widget] : widgets_) {
        if (form->view() && form->shown())
            form->view()->formChanged();
    }
    mirrors_.follow();
}

QWidget& QtWindowSystem::widgetFor(Form& form)
{
    auto& widget = widgets_[&form];
    if (!widget) {
        // A form with controls is shown with native widgets; the lotto table and the result windows are painted.
        if (!painted(form)) {
            auto view = std::make_unique<DialogWidget>(form, loop_, cache_, table_);
            form.attachView(view.get());
            widget = std::move(view);
        } else {
            auto view = std::make_unique<FormWidget>(form, loop_, cache_, table_);
            form.attachView(view.get());
            widget = std::move(view);
        }
    }
    return *widget;
}

void QtWindowSystem::showForm(Form& form)
{
    QWidget& widget = widgetFor(form);
    form.view()->formChanged();
    if (painted(form))
        mirrors_.show(form);
    if (form.modal()) {
        standAbove(widget, form.application().mainForm());
        // A window that hands its input to the table lets the table's held pointer reach it from over it too.
        if (form.inputTarget())
            confinement_.alsoFor(widget);
        widget.show();
        raiseOpenBox();
        return;
    }
    // The window appears once the loop runs, after the activation posted before it: a start that
    // ends at once (preview) never draws, and a maximised start never shows its design size.
    QPointer<QWidget> guarded(&widget);
    loop_.post([this, guarded, &form] {
        if (!guarded || !form.shown())
            return;
        // A window placed wholly off the screens (the table behind the settings dialog) would show nothing
        // there, and a compositor that places windows itself (Wayland) would bring it into sight.
        if (!QGuiApplication::primaryScreen()->virtualGeometry().intersects(guarded->geometry()))
            return;
        if (form.windowState() == WindowState::Maximized)
            guarded->showFullScreen();
        else
            guarded->show();
        guarded->activateWindow();
        // Covering its monitor, the form is the screensaver: no other monitor may go on showing the desktop.
        if (form.windowState() == WindowState::Maximized && form.borderStyle() == BorderStyle::None)
            mirrors_.cover(form);
        raiseOpenBox();
    });
}

void QtWindowSystem::hideForm(Form& form)
{
    mirrors_.hide(form);
    auto it = widgets_.find(&form);
    if (it == widgets_.end() || !it->second->isVisible())
        return;
    it->second->hide();
    giveKeyboardBack(&form);
}

QWidget* QtWindowSystem::windowOnScreen(const Form* form) const
{
    if (!form)
        return nullptr;
    const auto it = widgets_.find(const_cast<Form*>(form));
    if (it == widgets_.end() || !it->second->isVisible())
        return nullptr;
    // The main form of the settings mode stands out of sight; nothing is placed by it.
    QWidget* window = it->second.get();
    return table_.geometry().intersects(window->geometry()) ? window : nullptr;
}

void QtWindowSystem::standAbove(QWidget& window, const Form* owner) const
{
    QWidget* ownerWindow = windowOnScreen(owner);
    if (!ownerWindow || ownerWindow == &window)
        return;
    window.winId();
    ownerWindow->winId();
    window.windowHandle()->setTransientParent(ownerWindow->windowHandle());
}

void QtWindowSystem::giveKeyboardBack(const Form* anyForm) const
{
    if (!anyForm || loop_.quitting())
        return;
    if (openBox_ && openBox_->isVisible()) {
        raiseOpenBox();
        return;
    }
    QWidget* next = QApplication::activeModalWidget();
    if (!next)
        next = windowOnScreen(anyForm->application().mainForm());
    if (next && next->isVisible()) {
        next->activateWindow();
        takeKeyboardNow(*next);
    }
}

void QtWindowSystem::releaseForm(Form& form)
{
    mirrors_.release(form);
    auto it = widgets_.find(&form);
    if (it == widgets_.end())
        return;
    form.attachView(nullptr);
    widgets_.erase(it);
}

Size QtWindowSystem::screenSize() const
{
    return table_.size();
}

void QtWindowSystem::confineCursor(Form& over, Rect screenRect)
{
    const QRect onDesktop = table_.toDesktop(screenRect);
    confinement_.confine(widgetFor(over), {onDesktop.x(), onDesktop.y(), onDesktop.width(), onDesktop.height()});
}

void QtWindowSystem::hideCursor()
{
    if (cursorHidden_)
        return;
    // An invisible picture rather than the blank cursor: on Wayland the toolkit hides a blank cursor only by
    // emptying a cursor surface of its own, which a window whose first cursor is blank never made, so the
    // compositor's arrow stayed over the table.
    QPixmap invisible(1, 1);
    invisible.fill(Qt::transparent);
    QGuiApplication::setOverrideCursor(QCursor(invisible));
    cursorHidden_ = true;
}

void QtWindowSystem::releaseCursor()
{
    confinement_.release();
    if (cursorHidden_) {
        QGuiApplication::restoreOverrideCursor();
        cursorHidden_ = false;
    }
}

void QtWindowSystem::openWithDesktop(std::string_view target)
{
    openByDesktop(target);
}

void QtWindowSystem::startProgram(const std::string& executable)
{
    startDetached(executable);
}

int QtWindowSystem::execBox(QMessageBox& box, const Form* owner)
{
    // Above every window of the program, a full-screen table and a result window shown after it included, and
    // in the middle of the table's monitor, where a user who sees only the table looks.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    standAbove(box, owner);
    box.adjustSize();
    const QRect screen = table_.geometry();
    box.move(screen.center() - QPoint(box.width() / 2, box.height() / 2));
    const QPointer<QMessageBox> outer = openBox_;
    openBox_ = &box;
    // The keyboard comes back as soon as the box is answered: its loop may end only later, when a result window
    // opened behind it has closed, and keys meanwhile would reach no window of ours.
    QObject::connect(&box, &QDialog::finished, &box, [this, owner] { giveKeyboardBack(owner); });
    const int answer = box.exec();
    openBox_ = outer;
    giveKeyboardBack(owner);
    return answer;
}

void QtWindowSystem::raiseOpenBox() const
{
    if (openBox_ && openBox_->isVisible()) {
        openBox_->raise();
        openBox_->activateWindow();
        takeKeyboardNow(*openBox_);
    }
}

void QtWindowSystem::errorBox(const Form* owner, std::string_view title, std::string_view text)
{
    QMessageBox box(QMessageBox::Critical, toQString(title), toQString(text), QMessageBox::Ok);
    execBox(box, owner);
}

MessageResult QtWindowSystem::messageBox(const Form* owner, std::string_view title, std::string_view text,
                                         MessageButtons buttons)
{
    const auto qtButtons = buttons == MessageButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
    QMessageBox box(QMessageBox::NoIcon, toQString(title), toQString(text), qtButtons);
    return execBox(box, owner) == QMessageBox::Ok ? MessageResult::Ok : MessageResult::Cancel;
}

} // namespace platform
