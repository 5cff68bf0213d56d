#include "library/tagscan.h"

#include "platform/forms/controls.h"

#include <QLineEdit>
#include <QPushButton>

tagscan::tagscan() {
    setCaption(QStringLiteral("Varlow Library Database"));
    setWidth(13155);
    setHeight(7970);

    auto panel = [this](int width, int height) {
        QWidget* box = forms::newPictureBox(this);
        forms::place(box, 0, 0, width, height);
        box->hide();
        return box;
    };
    Picture3 = panel(13155, 7970);
    genrebox = panel(9015, 2695);
    Picture4 = panel(13155, 7970);
    Picture5 = panel(9015, 2695);
    Picture6 = panel(9015, 2695);
    Picture7 = panel(9015, 2695);
    Frame4 = panel(12015, 9135);

    Picture9 = forms::newPictureBox(Picture4);
    forms::place(Picture9, 240, 240, 12500, 6200);
    textpath = new QLineEdit(Picture9);
    forms::place(textpath, 240, 600, 9000, 360);
    Command8 = new QPushButton(QStringLiteral("Done"), Picture4);
    forms::place(Command8, 11160, 6720, 1500, 450);
    connect(Command8, &QPushButton::clicked, this, &tagscan::Command8_Click);
}

void tagscan::Command8_Click() {
    Picture4->hide();
    Picture9->hide();
    forms::Unload(*this);
}
