#include "users/liststatikpengguna.hpp"

void CreateListStatik(ListStatik* l) { l->nEff = 0; }
