// The five configuration files of a folder, and the save and load commands.
#pragma once

#include <cstdio>

#include "replies/treebalasan.hpp"
#include "text/wordmachine.hpp"

void WritePenggunaConfig(const char* path);
void ReadPenggunaConfig(const char* path);
void WriteKicauanConfig(const char* path);
void ReadKicauanConfig(const char* path);
void WriteBalasanConfig(const char* path);
void WriteBalasanToFile(Tree t, FILE* f);
void ReadBalasanConfig(const char* path);
void parseId(int* parentId, int* id, Word line);
void WriteDrafConfig(const char* path);
void ReadDrafConfig(const char* path);
void WriteUtasConfig(const char* path);
void ReadUtasConfig(const char* path);

int isDirectoryExists(const char* path);
void createDirectory(const char* path);

void SIMPAN(Word folder);
void MUAT(Word folder);
