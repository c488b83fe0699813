// What Tab completes at a terminal: the command keywords at the start of a command, the names of
// registered users after LIHAT_PROFIL, and the form of a command's arguments once its keyword is
// typed. The keywords and forms come from the command table.
#pragma once

// Gives the line editor these completions.
void installCommandCompletion();
