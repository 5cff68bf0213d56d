#include "windows/Genres.h"

#include "app/form1.h"
#include "app/modules.h"
#include "options/skins.h"
#include "platform/forms/builders.h"
#include "platform/forms/label.h"
#include "tables/song.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString countMarker = QStringLiteral("[Found:");

forms::Label* newCaption(QWidget* parent, const QString& caption, int top) {
    return forms::newLabel(parent, caption, 240, top, 5520);
}

// A list of the genres found: only its entries can be chosen, nothing typed.
QComboBox* newGenreList(QWidget* parent, int top) {
    return forms::newCombo(parent, {}, 240, top, 5520, 345);
}

} // namespace

Genres::Genres() {
    setCaption(QStringLiteral("Select by Genre"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    setWidth(6030);
    setHeight(3420);
    setFixedSize(size());

    Label3 = newCaption(this, QStringLiteral("Select from top 20 genres found:"), 180);
    Combo2 = newGenreList(this, 450);
    Label2 = newCaption(this, QStringLiteral("Select from all genres found:"), 960);
    Combo1 = newGenreList(this, 1230);
    Label1 = newCaption(this, QStringLiteral("Where genre contains the word:"), 1740);
    Text1 = forms::newBox(this, 240, 2010, 5520, QString(), 345);

    Command1 = forms::newButton(this, QStringLiteral("Okay"), 240, 2640, 1500);
    Command2 = forms::newButton(this, QStringLiteral("Cancel"), 1860, 2640, 1500);
    Command3 = forms::newButton(this, QStringLiteral("Back to all Songs"), 3480, 2640, 2280);

    // A choice in one input clears the other two. Only the user's own choices count:
    // clearing the word box for a pick must not in turn clear the pick.
    connect(Combo1, &QComboBox::activated, this, &Genres::Combo1_Click);
    connect(Combo2, &QComboBox::activated, this, &Genres::Combo2_Click);
    connect(Text1, &QLineEdit::textEdited, this, &Genres::Text1_Change);
    connect(Command1, &QPushButton::clicked, this, &Genres::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Genres::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Genres::Command3_Click);
}

Genres& Genres::open(forms::Form& owner) {
    Genres& window = forms::get<Genres>();
    window.Show(&owner);
    return window;
}

void Genres::applyLook() {
    for (QWidget* control :
         std::initializer_list<QWidget*>{this, Combo1, Combo2, Text1, Command1, Command2, Command3})
        app::setBack(control, app::panelcolour);
    for (QWidget* control : std::initializer_list<QWidget*>{Text1, Combo1, Combo2, Label1, Label2, Label3})
        app::setFore(control, app::textcolour);
    app::keepTextReadable(this);
}

void Genres::Form_Load() {
    applyLook();
    // A genre list that cannot be read leaves both lists empty; the word box still works.
    auto library = app::openLibrary();
    auto genres = library ? library->OpenRecordset(songs::genreCounts()) : nullptr;
    // Rows without a genre are counted in the running number but listed nowhere.
    int n = 1;
    for (; genres && !genres->eof(); genres->MoveNext(), ++n) {
        const auto genre = app::CStr(genres->field(0));
        if (!genre) continue;
        const QString entry = *genre + QStringLiteral("  [Found: ") + genres->text(1) + u']';
        Combo1->addItem(entry);
        if (n < 20) Combo2->addItem(entry);
    }
    Combo1->setCurrentIndex(-1);
    Combo2->setCurrentIndex(-1);
}

void Genres::Combo1_Click() {
    Combo2->setCurrentIndex(-1);
    Text1->clear();
}

void Genres::Combo2_Click() {
    Combo1->setCurrentIndex(-1);
    Text1->clear();
}

void Genres::Text1_Change() {
    Combo1->setCurrentIndex(-1);
    Combo2->setCurrentIndex(-1);
}

QString Genres::genreOf(const QString& entry) {
    const qsizetype marker = entry.indexOf(countMarker);
    // The two spaces before the count belong to the entry, not to the genre.
    return marker < 0 ? entry : entry.left(std::max<qsizetype>(marker - 2, 0));
}

void Genres::Command1_Click() {
    form1& main = forms::get<form1>();
    if (!Text1->text().isEmpty()) main.genre = u'*' + Text1->text() + u'*';
    if (!Combo1->currentText().isEmpty()) main.genre = genreOf(Combo1->currentText());
    if (!Combo2->currentText().isEmpty()) main.genre = genreOf(Combo2->currentText());
    applyFilter();
    forms::Unload(*this);
}

void Genres::Command2_Click() {
    forms::Unload(*this);
}

void Genres::Command3_Click() {
    forms::get<form1>().genre = app::noGenreFilter;
    applyFilter();
    forms::Unload(*this);
}

// In jukebox mode the grid and its banner follow the filter; otherwise random play starts
// over the filtered albums.
void Genres::applyFilter() {
    form1& main = forms::get<form1>();
    if (main.Mode == app::mode::Jukemode)
        main.genreFilterChanged();
    else
        main.shuffleGo();
}
