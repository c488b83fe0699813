// Kicauan: one tweet. Its id is its index in the tweet list; it carries no id field.
#pragma once

#include "text/outputbuffer.hpp"
#include "text/wordmachine.hpp"
#include "time/datetime.hpp"

struct Kicauan {
    Word author;
    DATETIME datetime;
    Word text;
    int likes;
    int replyCounter;  // id of the last reply made for this tweet; not stored in the tweet file
};

// Copies a tweet; of its texts only the characters in use.
void copyKicauan(Kicauan* to, const Kicauan& from);
void CreateKicauan(Kicauan* out, int likes, const Word& author, const DATETIME& datetime,
                   const Word& text);
void AddLike(Kicauan* k);  // stays at the limit of int
void EditTweet(Kicauan* k, Word text);
void PrintKicauan(int id, const Kicauan& k);
// The same block into a listing's buffer.
void printKicauanInto(OutputBuffer* out, int id, const Kicauan& k);
