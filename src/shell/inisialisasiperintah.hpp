// Command intake and start-up: the keyword table, the >>> prompt, the spelling suggestion,
// the logo and banner, and the prompt for the configuration folder.
// clearFirstCharacter is the system's and has no caller in the program.
#pragma once

#include "shell/commandtable.hpp"
#include "state/globalvar.hpp"
#include "text/wordmachine.hpp"

// Every slot the filler NULL, then the keywords of the command table in its order.
void initializeKeyWords();
void bacaInput(Word* command);
bool isAKeyWord(Word w);
void checkSpellingError(const Word& w);
void clearFirstCharacter(Word* w);
void displayWordBlue(Word w);
void displayLogoCiprik();
void displayCiprik();
// Asks for a configuration folder until one has been loaded (true); a missing folder and a folder
// the load refuses are asked again. False when standard input ends first.
bool inputConfigFile();
// Loads the folder named at start (at the prompt or on the command line): true when loaded. A
// missing folder and a refused one print their reason and an empty line, and give false.
bool loadStartFolder(const Word& folder);
