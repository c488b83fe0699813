#include "friends/matrix.hpp"

void createMatrix(int nRow, int nCol, Matrix* m) {
    m->rowEff = nRow;
    m->colEff = nCol;
}

void createMatrix(int nRow, int nCol, RequestMatrix* m) {
    m->rowEff = nRow;
    m->colEff = nCol;
}
