// A form: a window of the program with its elements in stacking order, its state and its event handlers.
#pragma once

#include "core/geometry.h"
#include "core/keys.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Application;
class Element;

enum class BorderStyle { None, Dialog };
enum class WindowState { Normal, Maximized };

// What a back end attaches to a shown form to hear of its changes.
class FormView {
public:
    virtual ~FormView() = default;
    // Something inside the rectangle (form coordinates) looks different now.
    virtual void invalidate(const Rect& rect) = 0;
    // The element looks different within the rectangle: it showed or hid, moved, resized or changed what
    // it shows. A view that keeps what it knows of each element updates it here.
    virtual void elementChanged(const Element& element, const Rect& rect)
    {
        (void)element;
        invalidate(rect);
    }
    // Place, size, caption or window state changed.
    virtual void formChanged() = 0;
    // A view that paints nothing (a run without a screen) needs no changed places, and so no caption
    // measured to find them.
    virtual bool paints() const { return true; }
};

class Form {
public:
    Form(Application& application, std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Application& application() const { return application_; }
    const std::string& name() const { return name_; }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

    // The window's client area: its place on the screen and its size.
    Rect clientRect() const { return clientRect_; }
    void setClientRect(Rect rect);
    void setLeft(int left);

    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style) { borderStyle_ = style; }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }

    WindowState windowState() const { return windowState_; }
    // Maximises the window: without a border it covers the whole screen.
    void maximize();

    // Elements bottom to top: later ones lie over earlier ones, children over their parent.
    const std::vector<Element*>& elements() const { return elements_; }
    // Counts the elements added and removed, so that a view can tell whether the list it knows still holds.
    std::uint64_t elementsGeneration() const { return elementsGeneration_; }
    // The element that a mouse event at this point reaches: the topmost shown and enabled one. A point beside
    // the client area (the bars of a scaled window) reaches what fills the client area.
    Element* elementAt(Point point) const;

    void show();
    // Shows the form modally and returns when it has closed (or the application is ending).
    void showModal();
    // Closes the form: runs OnClose, hides it and ends its modal display.
    void close();
    // The window system asks the form to close (its close box, the window manager's close command); the form
    // closes unless OnCloseQuery says no.
    void closeRequested();
    bool shown() const { return shown_; }
    bool modal() const { return modal_; }

    // Back end side: the view that shows the form, and what it reports back.
    void attachView(FormView* view)
    {
        view_ = view;
        viewPaints_ = view && view->paints();
    }
    FormView* view() const { return view_; }
    // Further views that show the form as it is, beside the one attached: a copy of the screen on another
    // monitor. They hear of every change the attached view hears of, and of the client area the window system
    // reports, which they do not place themselves.
    void addMirrorView(FormView& view);
    void removeMirrorView(FormView& view);
    // Shown by a view that paints, so that changed places are worth reporting.
    bool painted() const { return shown_ && viewPaints_; }
    void invalidate(const Element& element, const Rect& rect);
    // The window system reports the client area it actually gave the window.
    void clientAreaChanged(Rect rect);
    void activated();

    // A window that hands every key and mouse event it gets to another form, which keeps taking its own input
    // while this one stands modally over it: the screensaver's result windows, during which a touch must still
    // end the screensaver. A mouse event goes where it lies on the screen, in the other form's coordinates.
    void passInputTo(Form& target) { inputTarget_ = &target; }
    Form* inputTarget() const { return inputTarget_; }

    // Input from the window system, in form coordinates. A form under a modal window of the program takes
    // none, unless that window hands its input to it: keys go to its handlers, mouse events to the element
    // they reach.
    bool acceptsInput() const;
    void keyDown(Key key);
    void keyPress(char32_t key);
    void keyUp(Key key);
    void mouseClick(Point at);
    void mouseDoubleClick(Point at);
    void mouseContextMenu(Point at);
    void mouseMove(Point at);

    // Event handlers, wired by the concrete form as its window would be.
    std::function<void()> OnActivate;
    std::function<void()> OnClose;
    std::function<void(bool& canClose)> OnCloseQuery;
    std::function<void(Key key)> OnKeyDown;
    std::function<void(char32_t ch)> OnKeyPress;
    std::function<void(Key key)> OnKeyUp;

private:
    friend class Element;
    // A point of this form's where it lies on the input target.
    Point inTarget(Point at) const;
    // The element of this form that a mouse event at the point reaches, if the form takes input itself.
    Element* elementTaking(Point at) const;
    void adopt(Element& element);
    void disown(Element& element);
    void layoutAligned();
    // Tells the attached view and every mirror that the form itself changed.
    void tellFormChanged();

    Application& application_;
    std::string name_;
    std::string caption_;
    Rect clientRect_;
    BorderStyle borderStyle_ = BorderStyle::Dialog;
    Color color_ = colors::buttonFace;
    WindowState windowState_ = WindowState::Normal;
    std::vector<Element*> elements_;
    std::uint64_t elementsGeneration_ = 0;
    FormView* view_ = nullptr;
    std::vector<FormView*> mirrorViews_;
    bool viewPaints_ = false;
    bool shown_ = false;
    bool modal_ = false;
    std::function<void()> endModal_;
    Form* inputTarget_ = nullptr;
};

} // namespace platform
