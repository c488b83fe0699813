// Command intake and start-up: the keyword table, the >>> prompt, the spelling suggestion,
// the logo and banner, and the prompt for the configuration folder.
#pragma once

#include "text/wordmachine.hpp"

constexpr int KEYWORD_SLOTS = 100;
constexpr int KEYWORD_COUNT = 28;

void initializeKeyWords();
void bacaInput(Word* command);
bool isAKeyWord(Word w);
void checkSpellingError(Word w);
void clearFirstCharacter(Word* w);
void displayWordBlue(Word w);
void displayLogoCiprik();
void displayCiprik();
// True when the folder names an existing directory.
bool isFolderExists(const Word& folder);
// Asks for a configuration folder until one has been loaded (true); a missing folder and a folder
// the load refuses are asked again. False when standard input ends first.
bool inputConfigFile();
