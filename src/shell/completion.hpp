// What Tab completes at a terminal, by what the prompt asks for: at `>>> ` the command keywords
// (also from a start in small letters), the names of registered users after LIHAT_PROFIL, the
// folders after SIMPAN and MUAT, and the form of a command's arguments once its keyword is typed;
// the folders at the folder prompt; the names at a name prompt; nothing inside a text or another
// answer. The keywords and forms come from the command table.
#pragma once

// Gives the line editor these completions.
void installCommandCompletion();
