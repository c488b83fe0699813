// The tweet commands of the logged-in user: post, list, like and edit.
#pragma once

#include "tweets/listdinkicauan.hpp"

void KICAU();
void KICAUAN();
void printListKicauan(ListDinKicauan l, Word reader);
void SUKA_KICAUAN(int id);
void UBAH_KICAUAN(int id);
