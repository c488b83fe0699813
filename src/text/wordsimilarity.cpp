#include "text/wordsimilarity.hpp"

int min3(int a, int b, int c) {
    if (a <= b && a <= c)
        return a;
    if (b <= a && b <= c)
        return b;
    return c;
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
// call copies a word.
int distanceOfViews(int depth, const char* a, int na, const char* b, int nb) {
    // Only the branching steps deepen the search; that bounds the work of one comparison.
    if (depth > 3)
        return FAR_DISTANCE;
    if (na == 0)
        return nb;
    if (nb == 0)
        return na;
    if (a[0] == b[0])
        return distanceOfViews(depth, a + 1, na - 1, b + 1, nb - 1);
    return 1 + min3(distanceOfViews(depth + 1, a + 1, na - 1, b, nb),
                    distanceOfViews(depth + 1, a, na, b + 1, nb - 1),
                    distanceOfViews(depth + 1, a + 1, na - 1, b + 1, nb - 1));
}
}  // namespace

int CalculateLevenshteinDistance(int depth, const Word& a, const Word& b) {
    return distanceOfViews(depth, a.chars, a.length, b.chars, b.length);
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
