// Character level of the configuration file scanner: one character of an open file at a time.
#pragma once

// Opens path for reading and reads its first character. A file that cannot be opened reads as
// an empty file.
void startMKarFile(const char* path);
void advMKarFile();
