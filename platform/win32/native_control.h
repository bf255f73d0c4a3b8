// One native control of the settings dialog, kept in step with its element model both ways.
#pragma once

#include "core/element.h"

#include <windows.h>

#include <functional>
#include <memory>

namespace platform {

class DialogPainting;
class EventLoop;

// What a control needs of the dialog that holds it.
class ControlHost {
public:
    virtual ~ControlHost() = default;
    virtual EventLoop& loop() = 0;
    virtual DialogPainting& painting() = 0;
    // Paints what lies under the control (the page's colour, panels, pictures) into its device context.
    virtual void paintBackdrop(HWND control, HDC dc) = 0;
    // The colour the page shows under the control, where that is one colour.
    virtual Color backdropColor(const Element& element) = 0;
    // Ctrl+Tab and Ctrl+Shift+Tab: the next or the previous page.
    virtual void turnPage(int direction) = 0;
};

class NativeControl {
public:
    NativeControl(Element& element, HWND hwnd, ControlHost& host);
    virtual ~NativeControl();
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    HWND hwnd() const { return hwnd_; }
    Element& element() const { return element_; }

    // A WM_COMMAND notification from the control.
    virtual void command(WORD) {}
    // A WM_NOTIFY from the control; the result goes back to it.
    virtual LRESULT notify(const NMHDR&) { return 0; }
    // WM_CTLCOLOR*: the brush of the control's background, with the text's colour set into the device context.
    virtual HBRUSH colours(HDC) { return nullptr; }
    // WM_DRAWITEM of an owner-drawn control.
    virtual void draw(const DRAWITEMSTRUCT&) {}

protected:
    ControlHost& host() const { return host_; }
    // Runs a model's handler as the event loop runs every handler: an error goes to the error box.
    void deliver(const std::function<void()>& handler) const;
    // Follows the model's changes: visibility here, the rest in update.
    void follow(std::function<void()> update = {});

private:
    static LRESULT CALLBACK keys(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR self);

    Element& element_;
    HWND hwnd_;
    ControlHost& host_;
};

// Makes the child window of the element inside the parent window at the place given (the parent's coordinates),
// with the control id; nullptr for an element that is painted rather than a control of its own.
std::unique_ptr<NativeControl> makeNativeControl(Element& element, HWND parent, RECT place, int id, ControlHost& host);

// Whether the element is a native control (the others, labels, pictures, panels, frames, are painted).
bool isNativeControl(const Element& element);

// Creates a child window; raises platform::Error when the system refuses.
HWND createChild(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle, HWND parent,
                 const RECT& place, int id);

} // namespace platform
