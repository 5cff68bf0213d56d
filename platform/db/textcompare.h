#pragma once

#include <QString>

// How the library compares text: without regard to case, Unicode-aware, the same
// everywhere (the NOCASE collation, LIKE and its wildcards).
namespace db::textcompare {

// NFC, then Unicode simple case folding: one character stays one character, so "?"
// keeps matching exactly one; "É" is "é" and "ẞ" is "ß", while "ß" is not "ss".
QString fold(const QString& text);

// The old engine's LIKE: "*" any run of characters, "?" exactly one, every other
// character (including "%", "_", "[" and "#") stands for itself; without regard to case.
bool like(const QString& text, const QString& pattern);

// The NOCASE collation: equal exactly when fold() is equal; ordered first by the
// letters without their accents ("Éric" next to "Eric", not after "Z"), then by fold().
// Independent of the locale, as indexes are stored in the file.
int compare(const QString& a, const QString& b);
int compareUtf8(const char* a, int sizeA, const char* b, int sizeB);

} // namespace db::textcompare
