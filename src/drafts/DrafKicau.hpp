// Draf: one unpublished tweet with the moment it was saved.
#pragma once

#include "text/outputbuffer.hpp"
#include "text/wordmachine.hpp"
#include "time/datetime.hpp"

struct Draf {
    DATETIME datetime;
    Word text;
};

Draf CreateDraf(const Word& text, const DATETIME& datetime);
void PrintDraf(const Draf& d);
// The same block into a listing's buffer.
void printDrafInto(OutputBuffer* out, const Draf& d);
