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

private:
    QString caption;
};

} // namespace forms
