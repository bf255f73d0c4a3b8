// The settings dialog's window on native controls: the tab control with its pages, the controls on them, and
// the labels, frames and pictures painted over the pages.
#include "win32/native_dialog.h"

#include "core/controls.h"
#include "core/event_loop.h"
#include "core/form.h"
#include "core/view_damage.h"
#include "win32/common_controls.h"
#include "win32/dialog_painting.h"
#include "win32/dialog_window.h"
#include "win32/dpi.h"
#include "win32/native_tabs.h"
#include "win32/last_error.h"
#include "winapi/utf16.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr const wchar_t* kSurfaceClass = L"VarnikaDialogPage";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
// The ids of the controls start above those the dialog manager sends of itself (IDOK, IDCANCEL and the like).
constexpr int kFirstControlId = 100;
// What the form's own text is written in where no element names a font: the tabs' captions.
const Font kFormFont{"MS Sans Serif", 11, false, colors::black};

void registerClass(const wchar_t* name, WNDPROC procedure, int extraBytes)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &wc))
        return;
    wc.lpfnWndProc = procedure;
    wc.cbWndExtra = extraBytes;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.lpszClassName = name;
    if (!RegisterClassExW(&wc))
        throwLastError("RegisterClassExW");
}

bool isRadio(const NativeControl& control)
{
    const auto* choice = dynamic_cast<const Choice*>(&control.element());
    return choice && choice->kind() == Choice::Kind::RadioButton;
}

void addStyle(HWND hwnd, DWORD style)
{
    SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) | static_cast<LONG_PTR>(style));
}

} // namespace

NativeDialog::NativeDialog(Form& form, EventLoop& loop, GdiPaintCache& cache, HWND outsideOwner)
    : form_(form), loop_(loop), painting_(cache), outsideOwner_(outsideOwner)
{
    commonControls::initialise(ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS);
    // A window of the dialog class proper, so that the dialog manager keeps the focus, the default button and
    // the keyboard's navigation as in any dialog of the system.
    registerClass(kDialogWindowClass, &NativeDialog::dialogProcedure, DLGWINDOWEXTRA);
    registerClass(kSurfaceClass, &NativeDialog::surfaceProcedure, 0);
    hwnd_ = CreateWindowExW(kExStyle, kDialogWindowClass, L"", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                            outsideOwner_, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_)
        throwLastError("CreateWindowExW");
    surfaces_.push_back({hwnd_, nullptr});
    painting_.setScale(dpiScale(windowDpi(hwnd_)));
    screenScale_ = dpiScale(systemDpi());
    formChanged();
    try {
        createControls();
    } catch (...) {
        destroyControls();
        DestroyWindow(hwnd_);
        throw;
    }
}

NativeDialog::~NativeDialog()
{
    destroyControls();
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

void NativeDialog::destroyControls()
{
    byWindow_.clear();
    tabs_ = nullptr;
    // The controls go first, so that no message of theirs finds a model that has stopped listening.
    while (!controls_.empty())
        controls_.pop_back();
    // The pages, all but the dialog's own client area.
    while (surfaces_.size() > 1) {
        SetWindowLongPtrW(surfaces_.back().hwnd, GWLP_USERDATA, 0);
        DestroyWindow(surfaces_.back().hwnd);
        surfaces_.pop_back();
    }
}

void NativeDialog::dpiChanged(int dpi, const RECT& suggested)
{
    const double scale = dpiScale(dpi);
    if (scale == painting_.scale())
        return;
    // Every control is made again at the new scale: the models hold all they show, the page and the marks among it.
    painting_.setScale(scale);
    destroyControls();
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    createControls();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void NativeDialog::createControls()
{
    ControlHost& host = *this;
    int id = kFirstControlId;
    for (Element* element : form_.elements()) {
        if (auto* pages = dynamic_cast<PageControl*>(element)) {
            auto tabs = std::make_unique<NativeTabs>(*pages, hwnd_, painting_.toDevice(element->formBounds(), {}), id++, host,
                                                     painting_.font(kFormFont));
            tabs_ = tabs.get();
            byWindow_[tabs->hwnd()] = tabs.get();
            controls_.push_back(std::move(tabs));
        } else if (auto* sheet = dynamic_cast<TabSheet*>(element)) {
            if (!tabs_ || &tabs_->element() != sheet->parent())
                continue;
            HWND page = createSurface(*sheet, tabs_->pageArea());
            tabs_->addPage(sheet->caption(), page);
        } else if (isNativeControl(*element)) {
            const Surface& surface = surfaceFor(*element);
            const RECT place = painting_.toDevice(element->formBounds(), originOf(surface));
            auto control = makeNativeControl(*element, surface.hwnd, place, id++, host);
            EnableWindow(control->hwnd(), element->enabled());
            byWindow_[control->hwnd()] = control.get();
            controls_.push_back(std::move(control));
        }
    }
    // Each control starts a group of its own but for radio buttons that follow one of the same parent: the
    // arrow keys move among those, and Tab goes to the group's first.
    const NativeControl* previous = nullptr;
    for (const auto& control : controls_) {
        const bool sameGroup = previous && isRadio(*previous) && isRadio(*control) &&
                               GetParent(previous->hwnd()) == GetParent(control->hwnd()) &&
                               previous->element().parent() == control->element().parent();
        if (!sameGroup)
            addStyle(control->hwnd(), WS_GROUP | (isRadio(*control) ? WS_TABSTOP : 0));
        previous = control.get();
    }
    if (tabs_)
        tabs_->showActivePage();
}

HWND NativeDialog::createSurface(const Element& sheet, const RECT& area)
{
    HWND page = CreateWindowExW(WS_EX_CONTROLPARENT, kSurfaceClass, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                area.left, area.top, area.right - area.left, area.bottom - area.top, hwnd_, nullptr,
                                GetModuleHandleW(nullptr), this);
    if (!page)
        throwLastError("CreateWindowExW");
    // Above the tab control, which would otherwise paint its face over the page.
    SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    surfaces_.push_back({page, &sheet});
    return page;
}

const NativeDialog::Surface& NativeDialog::surfaceFor(const Element& element) const
{
    for (const Element* e = &element; e; e = e->parent()) {
        if (!dynamic_cast<const TabSheet*>(e))
            continue;
        for (const Surface& surface : surfaces_) {
            if (surface.sheet == e)
                return surface;
        }
    }
    return surfaces_.front();
}

Point NativeDialog::originOf(const Surface& surface) const
{
    if (!surface.sheet)
        return {};
    const Rect r = surface.sheet->formBounds();
    return {r.left, r.top};
}

HWND NativeDialog::controlOf(const Element& element) const
{
    for (const auto& control : controls_) {
        if (&control->element() == &element)
            return control->hwnd();
    }
    return nullptr;
}

HWND NativeDialog::surfaceOf(const Element& element) const
{
    return surfaceFor(element).hwnd;
}

NativeControl* NativeDialog::controlAt(HWND hwnd) const
{
    const auto it = byWindow_.find(hwnd);
    return it == byWindow_.end() ? nullptr : it->second;
}

void NativeDialog::invalidate(const Rect& rect)
{
    // A caption in a font scaled with the dialog may reach a little past its label's scaled place.
    const int around = painting_.scale() == 1.0 ? 0 : ViewDamage::kScaledTextSlack;
    for (const Surface& surface : surfaces_) {
        RECT r = painting_.toDevice(rect, originOf(surface));
        InflateRect(&r, around, around);
        InvalidateRect(surface.hwnd, &r, FALSE);
    }
}

void NativeDialog::formChanged()
{
    SetWindowTextW(hwnd_, winapi::toUtf16(form_.caption()).c_str());
    // The form's place in the screen's coordinates, its client area its design size at the dialog's scale.
    const Rect r = form_.clientRect();
    const Size device = scaledViewport(painting_.scale(), {r.width, r.height}).device();
    const int left = static_cast<int>(std::lround(r.left * screenScale_));
    const int top = static_cast<int>(std::lround(r.top * screenScale_));
    RECT outer{left, top, left + device.width, top + device.height};
    AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
    const SIZE size{outer.right - outer.left, outer.bottom - outer.top};
    const POINT at = outsideOwner_ ? placeOverOwner(size) : POINT{outer.left, outer.top};
    SetWindowPos(hwnd_, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT NativeDialog::placeOverOwner(SIZE outer) const
{
    RECT owner{};
    GetWindowRect(outsideOwner_, &owner);
    POINT at{owner.left + (owner.right - owner.left - outer.cx) / 2, owner.top + (owner.bottom - owner.top - outer.cy) / 2};
    // An owner near the edge of its monitor does not push the dialog's title bar or buttons off it.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(outsideOwner_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        at.x = std::max(work.left, std::min(at.x, work.right - outer.cx));
        at.y = std::max(work.top, std::min(at.y, work.bottom - outer.cy));
    }
    return at;
}

void NativeDialog::paintSurface(const Surface& surface, HDC dc, const RECT& area)
{
    painting_.fill(dc, area, form_.color());
    const Point origin = originOf(surface);
    for (const Element* element : form_.elements()) {
        if (!DialogPainting::paints(*element) || !element->showing() || &surfaceFor(*element) != &surface)
            continue;
        const RECT place = painting_.toDevice(element->formBounds(), origin);
        RECT common{};
        // A label sized to no text yet still paints its caption: it is not clipped to its place.
        if (IntersectRect(&common, &place, &area) || dynamic_cast<const Label*>(element))
            painting_.paint(dc, *element, place, backdropColor(*element));
    }
}

void NativeDialog::paintBackdrop(HWND control, HDC dc)
{
    HWND parent = GetParent(control);
    for (const Surface& surface : surfaces_) {
        if (surface.hwnd != parent)
            continue;
        RECT place{};
        GetWindowRect(control, &place);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
        POINT old{};
        SetWindowOrgEx(dc, place.left, place.top, &old);
        paintSurface(surface, dc, place);
        SetWindowOrgEx(dc, old.x, old.y, nullptr);
    }
}

Color NativeDialog::backdropColor(const Element& element)
{
    for (const Element* e = element.parent(); e; e = e->parent()) {
        if (const auto* panel = dynamic_cast<const Panel*>(e))
            return panel->color();
    }
    return form_.color();
}

void NativeDialog::turnPage(int direction)
{
    if (!tabs_)
        return;
    const auto count = static_cast<int>(SendMessageW(tabs_->hwnd(), TCM_GETITEMCOUNT, 0, 0));
    if (count == 0)
        return;
    auto& pages = static_cast<PageControl&>(tabs_->element());
    const int next = ((pages.activePage() + direction) % count + count) % count;
    loop_.deliver([&] { pages.setActivePage(next); });
}

bool NativeDialog::fromControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_COMMAND:
        // Commands that come from no control of ours (IDOK on Enter, IDCANCEL on Escape) do nothing: the
        // dialog has no default and no cancel button.
        if (NativeControl* control = controlAt(reinterpret_cast<HWND>(lParam)))
            control->command(HIWORD(wParam));
        return true;
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (NativeControl* control = controlAt(header.hwndFrom))
            result = control->notify(header);
        return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
        if (NativeControl* control = controlAt(reinterpret_cast<HWND>(lParam))) {
            if (HBRUSH brush = control->colours(reinterpret_cast<HDC>(wParam))) {
                result = reinterpret_cast<LRESULT>(brush);
                return true;
            }
        }
        return false;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (NativeControl* control = controlAt(item.hwndItem))
            control->draw(item);
        result = TRUE;
        return true;
    }
    default:
        return false;
    }
}

LRESULT NativeDialog::handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (fromControl(message, wParam, lParam, result))
        return result;
    const bool dialog = hwnd == hwnd_;
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
        PAINTSTRUCT paint{};
        HDC dc = message == WM_PAINT ? BeginPaint(hwnd, &paint) : reinterpret_cast<HDC>(wParam);
        RECT area = paint.rcPaint;
        if (message == WM_PRINTCLIENT)
            GetClientRect(hwnd, &area);
        for (const Surface& surface : surfaces_) {
            if (surface.hwnd == hwnd)
                paintSurface(surface, dc, area);
        }
        if (message == WM_PAINT)
            EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_CLOSE:
        if (!dialog)
            break;
        // The form decides, through its own close(), whether the close box closes it.
        loop_.deliver([this] { form_.closeRequested(); });
        return 0;
    case WM_DPICHANGED:
        if (!dialog)
            break;
        dpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case DM_GETDEFID:
        // No default button: Enter in the dialog presses nothing.
        if (dialog)
            return 0;
        break;
    default:
        break;
    }
    return dialog ? DefDlgProcW(hwnd, message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK NativeDialog::dialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<NativeDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || !self->hwnd_)
        return DefDlgProcW(hwnd, message, wParam, lParam);
    return self->handle(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK NativeDialog::surfaceProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<NativeDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->handle(hwnd, message, wParam, lParam);
}

} // namespace platform
