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

int CalculateLevenshteinDistance(int depth, Word a, Word b) {
    // Only the branching steps deepen the search; that bounds the work of one comparison.
    if (depth > 3)
        return FAR_DISTANCE;
    if (a.length == 0)
        return b.length;
    if (b.length == 0)
        return a.length;
    if (firstLetter(a) == firstLetter(b))
        return CalculateLevenshteinDistance(depth, tailOf(a), tailOf(b));
    Word tailA = tailOf(a);
    Word tailB = tailOf(b);
    return 1 + min3(CalculateLevenshteinDistance(depth + 1, tailA, b),
                    CalculateLevenshteinDistance(depth + 1, a, tailB),
                    CalculateLevenshteinDistance(depth + 1, tailA, tailB));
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
