#pragma once

#include <QList>
#include <QString>

// How the library compares text: without regard to case, Unicode-aware, the same
// everywhere (the library's text collation, LIKE and its wildcards).
namespace db::textcompare {

// NFC, then Unicode simple case folding: one character stays one character, so "?"
// keeps matching exactly one; "É" is "é" and "ẞ" is "ß", while "ß" is not "ss".
QString fold(const QString& text);

// A pattern of the old engine's LIKE: "*" any run of characters, "?" exactly one, every
// other character (including "%", "_", "[" and "#") stands for itself; without regard to
// case. Folded once, then matched against as many texts as need be.
class LikePattern {
public:
    explicit LikePattern(const QString& pattern);
    bool matches(const QString& text) const;
    // UTF-8 text, as SQLite hands it over: plain ASCII is matched byte by byte.
    bool matchesUtf8(const char* text, int size) const;

private:
    QList<uint> folded;
};

// The library's text collation, one total order: equal exactly when fold() is equal;
// ordered first by the letters without their accents and case ("Éric" next to "Eric", not
// after "Z"; "İ" next to "i"), then by fold(). Independent of the locale, as indexes are
// stored in the file; a change of this order must raise textOrderVersion (sqlfunctions.h).
int compare(const QString& a, const QString& b);
int compareUtf8(const char* a, int sizeA, const char* b, int sizeB);

} // namespace db::textcompare
