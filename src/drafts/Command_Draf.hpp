// The draft commands: write a draft, and view, change, delete or publish the newest one.
#pragma once

#include "drafts/StackDraf.hpp"

void BUAT_DRAF(StackDraf* stack, Word name);
void LIHAT_DRAF(StackDraf* stack, Word name);
