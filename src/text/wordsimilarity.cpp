#include "text/wordsimilarity.hpp"

int min3(int a, int b, int c) {
    // Equal values cannot be told apart, so the first smallest is simply the smallest; written
    // without branches, the distance's recursion compiles to a fraction of the time.
    int m = a < b ? a : b;
    return m < c ? m : c;
}

char firstLetter(Word w) {
    return w.chars[0];
}

Word tailOf(Word w) {
    Word tail;
    tail.length = w.length > 0 ? w.length - 1 : 0;
    for (int i = 0; i < tail.length; i++) tail.chars[i] = w.chars[i + 1];
    return tail;
}

namespace {
// The distance on views of the two words: a tail is the same characters one place on, so no
// call copies a word. The depth of the search is a template argument: each level of the
// recursion is compiled on its own, and the cut-off costs nothing at run time.
template <int DEPTH>
int distanceOfViews(const char* a, int na, const char* b, int nb) {
    // Only the branching steps deepen the search; that bounds the work of one comparison.
    if constexpr (DEPTH > 3) {
        return FAR_DISTANCE;
    } else {
        // A match costs nothing and keeps the depth: the matching characters are walked here.
        for (;;) {
            if (na == 0)
                return nb;
            if (nb == 0)
                return na;
            if (a[0] != b[0])
                break;
            a++;
            b++;
            na--;
            nb--;
        }
        return 1 + min3(distanceOfViews<DEPTH + 1>(a + 1, na - 1, b, nb),
                        distanceOfViews<DEPTH + 1>(a, na, b + 1, nb - 1),
                        distanceOfViews<DEPTH + 1>(a + 1, na - 1, b + 1, nb - 1));
    }
}

// Any other starting depth: the same steps, the depth counted at run time.
int distanceFromDepth(int depth, const char* a, int na, const char* b, int nb) {
    if (depth > 3)
        return FAR_DISTANCE;
    if (na == 0)
        return nb;
    if (nb == 0)
        return na;
    if (a[0] == b[0])
        return distanceFromDepth(depth, a + 1, na - 1, b + 1, nb - 1);
    return 1 + min3(distanceFromDepth(depth + 1, a + 1, na - 1, b, nb),
                    distanceFromDepth(depth + 1, a, na, b + 1, nb - 1),
                    distanceFromDepth(depth + 1, a + 1, na - 1, b + 1, nb - 1));
}
}  // namespace

int CalculateLevenshteinDistance(int depth, const Word& a, const Word& b) {
    switch (depth) {
        case 0:
            return distanceOfViews<0>(a.chars, a.length, b.chars, b.length);
        case 1:
            return distanceOfViews<1>(a.chars, a.length, b.chars, b.length);
        case 2:
            return distanceOfViews<2>(a.chars, a.length, b.chars, b.length);
        case 3:
            return distanceOfViews<3>(a.chars, a.length, b.chars, b.length);
        default:
            return distanceFromDepth(depth, a.chars, a.length, b.chars, b.length);
    }
}

void deleteChar(Word* w, char c) {
    int at = 0;
    while (at < w->length && w->chars[at] != c) at++;
    if (at == w->length)
        return;
    for (int i = at; i < w->length - 1; i++) w->chars[i] = w->chars[i + 1];
    w->length--;
}

bool isAnagram(Word a, Word b) {
    while (true) {
        if (a.length != b.length)
            return false;
        if (a.length == 0)
            return true;
        char c = firstLetter(a);
        deleteChar(&a, c);
        deleteChar(&b, c);
    }
}
