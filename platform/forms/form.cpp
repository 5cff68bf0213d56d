#include "platform/forms/form.h"
#include "platform/forms/style.h"
#include "platform/forms/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <algorithm>

namespace forms {
namespace {

struct Entry {
    std::type_index type;
    std::unique_ptr<Form> form;
};

std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}

// Which of our windows was active before the one being activated now. A Form_Activate
// runs only when the user comes from another of our windows: not when coming back from a
// message box or dialog of ours, nor from another program.
QPointer<QWidget> currentActive;
QPointer<QWidget> cameFrom;

class ActivationWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow()) {
                cameFrom = widget != currentActive ? currentActive : QPointer<QWidget>();
                currentActive = widget;
            }
        }
        return false;
    }
};

void watchActivation() {
    static QPointer<ActivationWatch> watch;
    if (!watch && qApp) {
        watch = new ActivationWatch(qApp);
        qApp->installEventFilter(watch);
    }
}

std::function<void()>& endHandler() {
    static std::function<void()> handler;
    return handler;
}

} // namespace

Form::Form() : QWidget(nullptr) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    watchActivation();
    useStyle();
}

Form::~Form() = default;

int Form::Left() const { return twips(x()); }
int Form::Top() const { return twips(y()); }
int Form::Width() const { return twips(width()); }
int Form::Height() const { return twips(height()); }
void Form::setLeft(int value) {
    move(px(value), y());
    placed = true;
}
void Form::setTop(int value) {
    move(x(), px(value));
    placed = true;
}
void Form::setWidth(int value) { resize(px(value), height()); }
void Form::setHeight(int value) { resize(width(), px(value)); }

void Form::load() { Form_Load(); }

void Form::setOwner(Form* owner) {
    if (!owner || owner == this)
        return;
    // Window managers keep a window above its owner when it is marked transient for it,
    // and Qt marks only dialog-type windows so.
    if (windowType() != Qt::Dialog) {
        const bool shown = isVisible();
        setWindowFlag(Qt::Dialog);
        if (shown) show();
    }
    winId();
    owner->winId();
    if (QWindow* window = windowHandle())
        window->setTransientParent(owner->windowHandle());
}

// A window that its caller did not place opens centred over its owner when the owner is
// on screen, else centred on the screen.
void Form::placeOnFirstShow(const Form* owner) {
    if (placed || isVisible())
        return;
    placed = true;
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
}

void Form::Show(Form* owner) {
    setOwner(owner);
    placeOnFirstShow(owner);
    show();
    raise();
    activateWindow();
}

void Form::ShowModal(Form* owner) {
    setOwner(owner);
    placeOnFirstShow(owner);
    setWindowModality(Qt::ApplicationModal);
    QPointer<Form> guard(this);
    QEventLoop loop;
    connect(this, &Form::dismissed, &loop, &QEventLoop::quit);
    show();
    raise();
    activateWindow();
    if (guard && isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard)
        setWindowModality(Qt::NonModal);
}

bool Form::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        const bool fromAnotherForm = cameFrom && cameFrom != this && qobject_cast<Form*>(cameFrom.data());
        if (!activatedOnce || fromAnotherForm) {
            activatedOnce = true;
            Form_Activate();
        }
    }
    return QWidget::event(event);
}

void Form::closeEvent(QCloseEvent* event) {
    // The title bar's close unloads the window, as it did in the old toolkit.
    event->ignore();
    Unload(*this);
}

void Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        emit dismissed();
}

namespace detail {

Form* find(std::type_index type) {
    for (const Entry& entry : registry())
        if (entry.type == type)
            return entry.form.get();
    return nullptr;
}

Form& add(std::type_index type, std::unique_ptr<Form> form) {
    Form& added = *form;
    registry().push_back(Entry{type, std::move(form)});
    added.load();
    return added;
}

} // namespace detail

std::vector<Form*> loadedForms() {
    std::vector<Form*> forms;
    for (const Entry& entry : registry())
        forms.push_back(entry.form.get());
    return forms;
}

void Unload(Form& form) {
    auto& entries = registry();
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.form.get() == &form; });
    if (it == entries.end())
        return;
    int cancel = 0;
    form.Form_Unload(cancel);
    if (cancel)
        return;
    // Form_Unload may itself have loaded or unloaded windows: look the entry up again.
    it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.form.get() == &form; });
    if (it == entries.end())
        return;
    std::unique_ptr<Form> leaving = std::move(it->form);
    entries.erase(it);
    leaving->hide();
    emit leaving->dismissed();
    leaving.release()->deleteLater();
    // The program ends when its last window has gone.
    if (entries.empty())
        QCoreApplication::quit();
}

void reset() {
    auto entries = std::move(registry());
    registry().clear();
    // Unloaded last-in first-out, so owned windows go before their owner.
    while (!entries.empty()) {
        entries.back().form.reset();
        entries.pop_back();
    }
    currentActive.clear();
    cameFrom.clear();
}

void End() {
    if (endHandler()) {
        endHandler()();
        return;
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

void setEndHandler(std::function<void()> handler) { endHandler() = std::move(handler); }

} // namespace forms
