#pragma once

#include <QLabel>

namespace forms {

// A label in the old manner: its Caption is kept as given ("&" marks a mnemonic, "&&"
// stands for "&") and shown as plain text the way the old toolkit showed it; it raises
// Click on a left-button release over it.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    QString Caption() const { return caption; }
    void setCaption(const QString& text);

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString caption;
};

} // namespace forms
