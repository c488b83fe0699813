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
// The depth of a step of the search: known when compiled, so that each level of the usual search
// (started at 0) is compiled on its own and the cut-off costs nothing at run time, or counted at
// run time for any other start. A known level stops at 4, where the search is cut off anyway.
template <int N>
struct Level {};

bool isCutOff(int depth) {
    return depth > 3;
}
template <int N>
constexpr bool isCutOff(Level<N>) {
    return N > 3;
}
int deeper(int depth) {
    return depth + 1;
}
template <int N>
constexpr Level<(N < 4 ? N + 1 : 4)> deeper(Level<N>) {
    return {};
}

// The distance on views of the two words: a tail is the same characters one place on, so no
// call copies a word. Only the branching steps deepen the search; that bounds the work of one
// comparison.
template <typename Depth>
int distanceOfViews(Depth depth, const char* a, int na, const char* b, int nb) {
    if (isCutOff(depth))
        return FAR_DISTANCE;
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
    return 1 + min3(distanceOfViews(deeper(depth), a + 1, na - 1, b, nb),
                    distanceOfViews(deeper(depth), a, na, b + 1, nb - 1),
                    distanceOfViews(deeper(depth), a + 1, na - 1, b + 1, nb - 1));
}
}  // namespace

int CalculateLevenshteinDistance(int depth, const Word& a, const Word& b) {
    switch (depth) {
        case 0:
            return distanceOfViews(Level<0>{}, a.chars, a.length, b.chars, b.length);
        case 1:
            return distanceOfViews(Level<1>{}, a.chars, a.length, b.chars, b.length);
        case 2:
            return distanceOfViews(Level<2>{}, a.chars, a.length, b.chars, b.length);
        case 3:
            return distanceOfViews(Level<3>{}, a.chars, a.length, b.chars, b.length);
        default:
            return distanceOfViews(depth, a.chars, a.length, b.chars, b.length);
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
