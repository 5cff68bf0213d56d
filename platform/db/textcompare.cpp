#include "platform/db/textcompare.h"

#include <QList>

#include <algorithm>
#include <cstring>

namespace db::textcompare {

namespace {

// The letters of a folded text without their accents, each without regard to case: what
// orders texts first. The letters are folded again once decomposed, as a letter without a
// folding of its own ("İ") decomposes into one with ("I" and a dot above). Every letter
// of plain ASCII thus comes out as its lower case, as compareUtf8 compares it.
QString baseLetters(const QString& folded) {
    QString base;
    const QString decomposed = folded.normalized(QString::NormalizationForm_D).toCaseFolded();
    base.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) base.append(c);
    }
    return base;
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

bool isAscii(const char* text, int size) {
    return std::all_of(text, text + size, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

int asciiLower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

} // namespace

QString fold(const QString& text) {
    return text.normalized(QString::NormalizationForm_C).toCaseFolded();
}

namespace {

// The old engine's wildcards over folded characters: a "*" that fails to match is retried
// one character further along the text, so no text costs more than its length times the
// pattern's.
template <typename CharAt> bool matchFolded(const QList<uint>& p, qsizetype size, CharAt t) {
    qsizetype ti = 0, pi = 0;
    qsizetype starP = -1, starT = 0;
    while (ti < size) {
        if (pi < p.size() && p[pi] == '*') {
            starP = pi++;
            starT = ti;
        } else if (pi < p.size() && (p[pi] == '?' || p[pi] == t(ti))) {
            ++ti;
            ++pi;
        } else if (starP >= 0) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

} // namespace

LikePattern::LikePattern(const QString& pattern) : folded(fold(pattern).toUcs4()) {}

bool LikePattern::matches(const QString& text) const {
    const QList<uint> t = fold(text).toUcs4();
    return matchFolded(folded, t.size(), [&t](qsizetype i) { return t[i]; });
}

// An ASCII text folds to its lower case, one byte a character: no copy is needed.
bool LikePattern::matchesUtf8(const char* text, int size) const {
    if (!isAscii(text, size)) return matches(QString::fromUtf8(text, size));
    return matchFolded(folded, size,
                       [text](qsizetype i) { return uint(asciiLower(static_cast<unsigned char>(text[i]))); });
}

int compare(const QString& a, const QString& b) {
    const QString foldedA = fold(a);
    const QString foldedB = fold(b);
    if (const int byBase = baseLetters(foldedA).compare(baseLetters(foldedB))) return sign(byBase);
    return sign(foldedA.compare(foldedB));
}

// Most names are plain ASCII, and every sort and DISTINCT of the library compares them,
// so they are compared byte by byte without regard to case, exactly as compare() orders
// them. Two texts that differ first at an ASCII character of both compare as that
// character in lower case does, whatever follows: compare() orders by the base letters
// first, and those of each text begin with the common start and that character in lower
// case (an accent or a letter composed with it is set aside). A byte beyond ASCII before
// that, or after the end of the shorter text, takes the full comparison.
int compareUtf8(const char* a, int sizeA, const char* b, int sizeB) {
    // Most comparisons in a sorted walk over a column (DISTINCT, an index) are of a value
    // with itself: the same bytes compare equal at memcmp's speed.
    if (sizeA == sizeB && std::memcmp(a, b, static_cast<size_t>(sizeA)) == 0) return 0;
    const int common = std::min(sizeA, sizeB);
    for (int i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if ((ca | cb) >= 0x80) return compare(QString::fromUtf8(a, sizeA), QString::fromUtf8(b, sizeB));
        if (asciiLower(ca) != asciiLower(cb)) return asciiLower(ca) < asciiLower(cb) ? -1 : 1;
    }
    const bool restIsAscii =
        sizeA > common ? isAscii(a + common, sizeA - common) : isAscii(b + common, sizeB - common);
    if (!restIsAscii) return compare(QString::fromUtf8(a, sizeA), QString::fromUtf8(b, sizeB));
    return sign(sizeA - sizeB);
}

} // namespace db::textcompare
