#pragma once

#include <QLabel>

namespace forms {

// A label in the old manner: its Caption is kept as given ("&" marks a mnemonic, "&&"
// stands for "&") and shown as plain text the way the old toolkit showed it; it raises
// Click on a left-button release over it. Its mouse events are its own: a move over it
// does not also reach the control beneath, nor does a double click (whose second
// release is a click again, as the old labels raised it).
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    QString Caption() const { return caption; }
    void setCaption(const QString& text);

    // Keeps the caption inside the label: wrapped at word boundaries and, when it still
    // does not fit the label's height, its last line ended with "…" and the whole caption
    // shown as the tool tip.
    void setFitted(bool fitted);

signals:
    void Click();
    void MouseDown(int Button);
    void MouseUp(int Button);
    void MouseMove();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showCaption();

    QString caption;
    bool fitted = false;
};

} // namespace forms
