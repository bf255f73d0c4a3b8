// Native widgets for the controls of a dialog, each kept in step with its model both ways.
#include "qt/control_widgets.h"

#include "core/controls.h"
#include "core/event_loop.h"
#include "core/form.h"
#include "qt/fonts.h"
#include "qt/qt_keys.h"
#include "qt/qt_painter.h"
#include "qt/qt_text.h"
#include "qt/rich_text_document.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

namespace platform {

namespace {

QRect toQRect(const Rect& r)
{
    return {r.left, r.top, r.width, r.height};
}

void setTextColor(QWidget& widget, Color color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, QColor(color.r, color.g, color.b));
    palette.setColor(QPalette::ButtonText, QColor(color.r, color.g, color.b));
    widget.setPalette(palette);
}

// Keeps the widget's visibility with the model's, and runs the update for every other change.
void follow(Element& element, QWidget* widget, std::function<void()> update = {})
{
    // The listener runs on changes only, so the first state is set here. It keeps a bare pointer
    // to the widget and a reference to the element, so the element must not report a change once
    // the widget is gone.
    widget->setVisible(element.visible());
    element.setChangeListener([&element, widget, update = std::move(update)] {
        widget->setVisible(element.visible());
        if (update)
            update();
    });
}

// A panel: painted as on the lotto table, with its frame and caption.
class PanelWidget : public QWidget {
public:
    PanelWidget(Panel& panel, QWidget* parent, PaintCache& cache) : QWidget(parent), panel_(panel), cache_(cache) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const Rect r = panel_.formBounds();
        // The panel paints in form coordinates, while the widget's own origin is its top left
        // corner. For a panel at left 40, top 25, the shift puts form point (40, 25) at (0, 0).
        // The viewport below therefore reaches from the form's origin to the panel's far corner,
        // not just over the panel's size.
        painter.translate(-r.left, -r.top);
        QtPainter device(painter, cache_);
        const Viewport identity = Viewport::identity({r.right(), r.bottom()});
        ViewportPainter elementPainter(device, identity);
        panel_.paint(elementPainter);
    }

private:
    Panel& panel_;
    PaintCache& cache_;
};

// A line edit whose typed and pasted characters go through the model's key filter.
class FilteredLineEdit : public QLineEdit {
public:
    FilteredLineEdit(Edit& edit, UpDown* arrows, QWidget* parent, EventLoop& loop)
        : QLineEdit(parent), edit_(edit), arrows_(arrows), loop_(loop)
    {
        // A drop would insert its text without passing the filter.
        setAcceptDrops(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const Key key = neutralKey(event->key());
        if (arrows_ && (key == Key::Up || key == Key::Down)) {
            const int direction = key == Key::Up ? 1 : -1;
            loop_.deliver([this, direction] { arrows_->step(direction); });
            return;
        }
        // This has to come before the test for typed characters: Ctrl+V carries no printable text,
        // so it would fall through to QLineEdit, which pastes the clipboard unfiltered.
        if (event->matches(QKeySequence::Paste)) {
            pasteFiltered(QApplication::clipboard()->text());
            return;
        }
        const QString text = event->text();
        // Cursor keys, Delete and shortcuts carry no printable text and keep Qt's own handling.
        // Backspace is not printable either, but it is named here so that the filter can refuse
        // it.
        const bool typed = !text.isEmpty() && (text[0].isPrint() || key == Key::Backspace);
        if (!typed) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        const char32_t typedCharacter = key == Key::Backspace ? backspaceCharacter : text.toUcs4().value(0);
        char32_t passed = 0;
        // The lambda writes to a local by reference and the result is read on the next line, so
        // this relies on deliver running it before it returns. A result of 0 refuses the key.
        loop_.deliver([&] { passed = edit_.filter(typedCharacter); });
        if (passed == 0)
            return;
        // What goes in is the filter's answer, not the event's text: if the filter turned a point
        // into a comma, the comma would be inserted. Backspace is left to QLineEdit, which deletes
        // the selection or the character before the cursor.
        if (passed == backspaceCharacter)
            QLineEdit::keyPressEvent(event);
        else
            insert(QString::fromUcs4(&passed, 1));
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        std::unique_ptr<QMenu> menu(createStandardContextMenu());
        for (QAction* action : menu->actions()) {
            if (action->shortcut() == QKeySequence(QKeySequence::Paste)) {
                // Without this the action would still run the line edit's own paste as well, and
                // the raw clipboard text would get in beside the filtered one.
                disconnect(action, nullptr, nullptr, nullptr);
                connect(action, &QAction::triggered, this, [this] { pasteFiltered(QApplication::clipboard()->text()); });
            }
        }
        menu->exec(event->globalPos());
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The middle button pastes the selection on X11; it goes through the filter too.
        if (event->button() == Qt::MiddleButton) {
            pasteFiltered(QApplication::clipboard()->text(QClipboard::Selection));
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }

private:
    // A one-line field takes what fits on one line, as a pasted text goes no further than its first break.
    void pasteFiltered(const QString& text)
    {
        const std::string bytes = text.toStdString();
        const std::string_view line = Edit::firstLine(bytes);
        // Characters are filtered and inserted one at a time, and each insert emits textChanged,
        // which makeEdit passes on to the model, so the model already holds the accepted part when
        // the next character is judged. With a filter that lets only digits through, "12a3" leaves
        // "123". A backspace in the pasted text is dropped, so a paste cannot delete what is
        // there.
        for (char32_t key : toQString(line).toUcs4()) {
            char32_t passed = 0;
            loop_.deliver([&] { passed = edit_.filter(key); });
            if (passed != 0 && passed != backspaceCharacter)
                insert(QString::fromUcs4(&passed, 1));
        }
    }

    Edit& edit_;
    UpDown* arrows_;
    EventLoop& loop_;
};

UpDown* arrowsFor(const Edit& edit)
{
    // The arrows know their edit but not the other way round, so the form is searched for the
    // first pair associated with this very object. With nullptr, the Up and Down keys stay with
    // QLineEdit.
    for (Element* e : edit.form().elements()) {
        if (auto* arrows = dynamic_cast<UpDown*>(e); arrows && &arrows->associate() == &edit)
            return arrows;
    }
    return nullptr;
}

QWidget* makeEdit(Edit& edit, QWidget* parent, EventLoop& loop)
{
    auto* widget = new FilteredLineEdit(edit, arrowsFor(edit), parent, loop);
    widget->setFont(toQFont(edit.font()));
    // Set before textChanged is connected, so that filling the field is not reported to the model
    // as an edit.
    widget->setText(toQString(edit.text()));
    if (edit.flat())
        widget->setStyleSheet("QLineEdit { border: 1px solid #7a7a7a; background: white; padding: 0 1px; }");
    QObject::connect(widget, &QLineEdit::textChanged, widget, [&edit, &loop](const QString& text) {
        loop.deliver([&] { edit.setText(text.toStdString()); });
    });
    follow(edit, widget, [&edit, widget] {
        const QString text = toQString(edit.text());
        // Typing goes from widget to model, and the model's change listener may then lead back
        // here with the same text. Setting it again would throw the cursor to the end of the field
        // in the middle of typing, so only a real difference is written.
        if (widget->text() != text)
            widget->setText(text);
    });
    return widget;
}

QWidget* makeArrows(UpDown& arrows, QWidget* parent, EventLoop& loop)
{
    auto* widget = new QWidget(parent);
    const Rect r = arrows.bounds();
    for (int direction : {1, -1}) {
        auto* button = new QToolButton(widget);
        button->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
        button->setAutoRepeat(true);
        // The lower button takes the odd pixel: with a height of 21 the upper one gets 10 and the
        // lower one starts at 10 and gets 11, leaving no gap.
        const int half = r.height / 2;
        button->setGeometry(0, direction > 0 ? 0 : half, r.width, direction > 0 ? half : r.height - half);
        QObject::connect(button, &QToolButton::clicked, widget, [&arrows, &loop, direction] {
            loop.deliver([&] { arrows.step(direction); });
        });
    }
    follow(arrows, widget);
    return widget;
}

QWidget* makeChoice(Choice& choice, QWidget* parent, EventLoop& loop)
{
    QAbstractButton* widget = nullptr;
    if (choice.kind() == Choice::Kind::RadioButton) {
        auto* radio = new QRadioButton(toQString(choice.caption()), parent);
        // The model keeps the group's one choice, and none may be chosen at first.
        radio->setAutoExclusive(false);
        widget = radio;
    } else {
        widget = new QCheckBox(toQString(choice.caption()), parent);
    }
    widget->setFont(toQFont(choice.font()));
    widget->setChecked(choice.checked());
    // The signal is clicked rather than toggled because setChecked does not emit it, so updates
    // coming from the model are not sent back to it.
    QObject::connect(widget, &QAbstractButton::clicked, widget, [&choice, &loop, widget](bool checked) {
        // With auto-exclusion off, Qt unchecks a chosen radio button that is clicked again.
        // Passing true regardless means a click can choose a radio button but never clear it.
        const bool value = choice.kind() == Choice::Kind::RadioButton ? true : checked;
        loop.deliver([&] { choice.setChecked(value); });
        // Qt has already flipped the widget by now, and the model may have kept its old value. On
        // a second click on a chosen radio button, the widget is off and the model still on; this
        // line checks the widget again.
        widget->setChecked(choice.checked());
    });
    follow(choice, widget, [&choice, widget] { widget->setChecked(choice.checked()); });
    return widget;
}

QWidget* makeButton(Button& button, QWidget* parent, EventLoop& loop, PaintCache& cache)
{
    auto* widget = new QPushButton(toQString(button.caption()), parent);
    widget->setFont(toQFont(button.font()));
    widget->setFlat(button.flat());
    // A flat button takes no focus, so clicking it leaves the keyboard focus on the control that
    // had it.
    widget->setFocusPolicy(button.flat() ? Qt::NoFocus : Qt::StrongFocus);
    if (!button.glyph().empty())
        widget->setIcon(QIcon(cache.pixmap(button.glyph(), true)));
    QObject::connect(widget, &QPushButton::clicked, widget, [&button, &loop] { loop.deliver([&] { button.click(); }); });
    follow(button, widget);
    return widget;
}

QWidget* makeLabel(Label& label, QWidget* parent)
{
    auto* widget = new QLabel(toQString(label.caption()), parent);
    widget->setFont(toQFont(label.font()));
    setTextColor(*widget, label.font().color);
    widget->setWordWrap(label.wordWrap());
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    follow(label, widget, [&label, widget] {
        widget->setText(toQString(label.caption()));
        // A label that does not wrap grows or shrinks with its new caption; a wrapping one keeps
        // the size from the model and breaks its lines within it.
        if (!label.wordWrap())
            widget->adjustSize();
    });
    return widget;
}

QWidget* makeImage(Image& image, QWidget* parent, PaintCache& cache)
{
    auto* widget = new QLabel(parent);
    widget->setPixmap(cache.pixmap(image.picture(), image.transparent()));
    widget->setScaledContents(image.stretch());
    // The listener looks the picture up again on each change and holds the cache by reference, so
    // the cache must outlive the model's last change.
    follow(image, widget, [&image, widget, &cache] {
        widget->setPixmap(cache.pixmap(image.picture(), image.transparent()));
    });
    return widget;
}

QWidget* makeRichEdit(RichEdit& view, QWidget* parent)
{
    auto* widget = new QTextEdit(parent);
    widget->setReadOnly(true);
    widget->setFrameShape(QFrame::NoFrame);
    widget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, QColor(view.color().r, view.color().g, view.color().b));
    widget->setPalette(palette);
    auto fill = [&view, widget] {
        fillDocument(*widget->document(), view.document());
        // Replacing the document's content may leave the view elsewhere, so the cursor goes back
        // to the start and the new text shows from its top.
        widget->moveCursor(QTextCursor::Start);
    };
    // The first fill is done by hand, since follow only stores the update for later changes.
    fill();
    follow(view, widget, fill);
    return widget;
}

} // namespace

bool isControl(const Element& element)
{
    // Labels, images, panels and the like do not count by themselves, though makeControlWidget can
    // make widgets for them. The casts also accept classes derived from the four named here.
    return dynamic_cast<const Button*>(&element) || dynamic_cast<const Choice*>(&element) ||
           dynamic_cast<const Edit*>(&element) || dynamic_cast<const PageControl*>(&element);
}

QWidget* makeControlWidget(Element& element, QWidget* parent, EventLoop& loop, PaintCache& cache)
{
    QWidget* widget = nullptr;
    // The first cast that matches decides the widget, so a class derived from another one in this
    // chain must be tested before its base.
    if (auto* pages = dynamic_cast<PageControl*>(&element)) {
        auto* tabs = new QTabWidget(parent);
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs,
                         [pages, &loop](int index) { loop.deliver([&] { pages->setActivePage(index); }); });
        // Setting the index that is already current emits no currentChanged, which ends the round
        // trip between model and tabs.
        follow(*pages, tabs, [pages, tabs] { tabs->setCurrentIndex(pages->activePage()); });
        widget = tabs;
    } else if (auto* sheet = dynamic_cast<TabSheet*>(&element)) {
        // A sheet's parent must be the QTabWidget made for its PageControl; with another kind of
        // widget the cast gives null, and addTab needs a real one.
        auto* tabs = qobject_cast<QTabWidget*>(parent);
        auto* page = new QWidget;
        page->setAutoFillBackground(true);
        tabs->addTab(page, toQString(sheet->caption()));
        // The tab widget places, sizes and shows its pages itself, so a sheet returns here, before
        // the geometry and visibility handling that the other kinds get.
        return page;
    } else if (auto* group = dynamic_cast<GroupBox*>(&element)) {
        auto* box = new QGroupBox(toQString(group->caption()), parent);
        box->setFont(toQFont(group->font()));
        // The caption sits on the frame's top edge, and the children are placed from the box's own corner.
        box->setStyleSheet("QGroupBox { border: 1px solid #a0a0a0; margin-top: 6px; }"
                           "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }");
        setTextColor(*box, group->font().color);
        follow(*group, box);
        widget = box;
    } else if (auto* panel = dynamic_cast<Panel*>(&element)) {
        widget = new PanelWidget(*panel, parent, cache);
        // Nothing is copied from the panel: update schedules a repaint, and paintEvent reads the
        // panel's state at that time.
        follow(*panel, widget, [widget] { widget->update(); });
    } else if (auto* bevel = dynamic_cast<Bevel*>(&element)) {
        auto* line = new QFrame(parent);
        line->setFrameShape(bevel->vertical() ? QFrame::VLine : QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        widget = line;
    } else if (auto* edit = dynamic_cast<Edit*>(&element)) {
        widget = makeEdit(*edit, parent, loop);
    } else if (auto* arrows = dynamic_cast<UpDown*>(&element)) {
        widget = makeArrows(*arrows, parent, loop);
    } else if (auto* choice = dynamic_cast<Choice*>(&element)) {
        widget = makeChoice(*choice, parent, loop);
    } else if (auto* button = dynamic_cast<Button*>(&element)) {
        widget = makeButton(*button, parent, loop, cache);
    } else if (auto* label = dynamic_cast<Label*>(&element)) {
        widget = makeLabel(*label, parent);
    } else if (auto* image = dynamic_cast<Image*>(&element)) {
        widget = makeImage(*image, parent, cache);
    } else if (auto* view = dynamic_cast<RichEdit*>(&element)) {
        widget = makeRichEdit(*view, parent);
    }
    if (!widget)
        return nullptr;
    // These bounds are taken relative to the parent widget, unlike the form coordinates that
    // PanelWidget paints in.
    widget->setGeometry(toQRect(element.bounds()));
    // This must follow setGeometry, which has just imposed the model's size; a caption wider than
    // that in the native font would otherwise be cut off.
    if (auto* label = dynamic_cast<Label*>(&element); label && !label->wordWrap())
        widget->adjustSize();
    widget->setEnabled(element.enabled());
    return widget;
}

} // namespace platform
