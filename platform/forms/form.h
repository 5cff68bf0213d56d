#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace forms {

// A top-level window with the old toolkit's life cycle: loaded on first touch
// (`get<W>()`), Form_Load when loaded, Form_Activate when the user comes to it from
// another window of ours, Form_Unload when unloaded; positions and sizes in twips.
class Form : public QWidget {
    Q_OBJECT
public:
    Form();
    ~Form() override;

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);

    // A number that tells loaded windows apart, as the window handle did.
    quintptr hWnd() const { return reinterpret_cast<quintptr>(this); }

    // Shows the window modeless, kept above its owner.
    void Show(Form* owner = nullptr);
    // Shows the window modally and returns when it has been hidden or unloaded.
    void ShowModal(Form* owner = nullptr);

    // Runs Form_Load once; called by the registry right after construction.
    void load();

signals:
    // The window was hidden or unloaded: a modal show ends.
    void dismissed();

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend void Unload(Form& form);
    void setOwner(Form* owner);
    void placeOnFirstShow(const Form* owner);
    bool activatedOnce = false;
    bool placed = false; // moved by its caller: shown where it was put
};

namespace detail {
Form* find(std::type_index type);
Form& add(std::type_index type, std::unique_ptr<Form> form);
} // namespace detail

// The loaded instance of window W, loading it (constructor, then Form_Load) on first touch.
template <class W> W& get() {
    if (Form* loaded = detail::find(typeid(W)))
        return static_cast<W&>(*loaded);
    return static_cast<W&>(detail::add(typeid(W), std::make_unique<W>()));
}

template <class W> bool isLoaded() { return detail::find(typeid(W)) != nullptr; }

// Every loaded window, in the order they were loaded.
std::vector<Form*> loadedForms();

// Runs the window's Form_Unload, hides it and removes it from the loaded windows; the
// object itself goes at the next turn of the event loop, so a handler of the window
// may go on after unloading it. A Cancel set by Form_Unload keeps the window.
void Unload(Form& form);

// Drops every loaded window without running unload handling (end of process, tests).
void reset();

// Ends the program at once: no unload handling, no further events. Tests replace the
// ending with a recorder; the call then returns.
void End();
void setEndHandler(std::function<void()> handler);

} // namespace forms
