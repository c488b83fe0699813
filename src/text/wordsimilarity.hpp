// Closeness of two words: a bounded Levenshtein distance for keyword suggestions, and an
// anagram test.
// Kept whole as the system defines it: tailOf (the distance walks the words in place) and
// isAnagram have no caller in the program.
#pragma once

#include "text/wordmachine.hpp"

constexpr int FAR_DISTANCE = 727322;  // returned below the fourth branching step

int min3(int a, int b, int c);
char firstLetter(Word w);
Word tailOf(Word w);
int CalculateLevenshteinDistance(int depth, const Word& a, const Word& b);
void deleteChar(Word* w, char c);
bool isAnagram(Word a, Word b);
