#include "windows/DialogStart.h"

#include "app/modules.h"
#include "options/Options.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "tables/settings.h"

#include <QPushButton>

namespace {

const char* const welcome =
    "Welcome!  Varlow has detected that music tracks have yet to be added to its library.  Before you can start "
    "using this program you will need to add your music collection.  The following screen will take you through "
    "this process.  Click OK to continue...";

} // namespace

DialogStart::DialogStart() {
    // The built-in picture lives in the program's resources, linked from a static library.
    Q_INIT_RESOURCE(varlow);
    setCaption(QStringLiteral("Varlow - Getting Started:"));
    setWidth(7200);
    setHeight(3300);
    setFixedSize(size());

    Image1 = forms::newImage(this);
    forms::place(Image1, 240, 240, 2400, 2400);
    if (const auto builtIn = forms::LoadPicture(QStringLiteral(":/dialogstart.png")))
        Image1->setPixmap(*builtIn);

    Label1 = forms::newLabel(this, QString());
    forms::place(Label1, 2880, 240, 4080, 2160);
    Label1->setFont(QFont(QStringLiteral("Arial"), 10));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(Label1, &forms::Label::Click, this, &DialogStart::Label1_Click);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    forms::place(OKButton, 5640, 2580, 1320, 450);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &DialogStart::OKButton_Click);
}

void DialogStart::Form_Load() {
    // Any failure keeps the built-in picture and the button's own colour. An empty
    // setting means "the default background", which is no picture of this window's:
    // the built-in one stays then too.
    Label1->setText(QString::fromLatin1(welcome));
    const auto stored = app::readSettings(settings::backgroundColumn());
    if (!stored || !stored->background) return;
    if (!stored->background->isEmpty()) {
        const auto picture = forms::LoadPicture(*stored->background);
        if (!picture)
            return;
        Image1->setPixmap(*picture);
    }
    forms::setBackColor(OKButton, QColor(0xF0, 0xF0, 0xF0));
}

void DialogStart::OKButton_Click() {
    forms::Unload(*this);
    forms::get<Options>().loadscanner();
}

void DialogStart::Label1_Click() { forms::End(); }
