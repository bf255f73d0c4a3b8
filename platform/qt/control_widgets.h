// Native widgets for the controls of a dialog, each kept in step with its model both ways.
#pragma once

#include <QWidget>

namespace platform {

class Element;
class EventLoop;
class PaintCache;

// Makes the widget that shows the element inside the parent widget, or returns nullptr for an element kind
// that has no widget. Returns the widget into which the element's children go.
QWidget* makeControlWidget(Element& element, QWidget* parent, EventLoop& loop, PaintCache& cache);

// Whether a form holds controls and is therefore shown with native widgets rather than painted.
bool isControl(const Element& element);

} // namespace platform
