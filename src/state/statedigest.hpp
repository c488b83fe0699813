// A text form of the whole state, for checks that compare two states (the fuzz targets, the
// tests): every list, tree, stack, queue, matrix and counter of the saved state, written from its
// one list of parts, and the logged-in user. Safe on damaged state: lengths and counts out of
// range are written as they are, never followed.
#pragma once

#include <string>

std::string describeState();
