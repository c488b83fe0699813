// Character level of the configuration file scanner: one character of an open file at a time.
#pragma once

// Opens path for reading and reads its first character. A file that cannot be opened reads as
// an empty file. A stream still open from an earlier file is closed first.
void startMKarFile(const char* path);
// Reads the next character into currentCharFile; at the end of the file sets EOPFile and closes
// the file. Once the file has ended, nothing more is read.
void advMKarFile();
// Closes the file before its end (a reader that refuses a damaged file stops there).
void stopMKarFile();
// True when the file read last could not be opened or ended in a read error rather than at its
// end: an unreadable file, not a short one.
bool isMKarFileFailed();
