// Matrix: a fixed 100 x 100 integer matrix with an effective size, and its toolkit.
// RequestMatrix: the same shape with room for 400 rows of 3 columns, for the pending requests
// (20 users can leave up to 380 waiting in a loaded file).
// The toolkit is the system's own interface and is kept whole: the program uses only
// createMatrix and the effective sizes, the rest (arithmetic, tests, transpose, I/O) has no caller.
#pragma once

constexpr int MATRIX_CAP = 100;
constexpr int REQUEST_ROWS_CAP = 400;
constexpr int REQUEST_COLS = 3;

struct Matrix {
    int contents[MATRIX_CAP][MATRIX_CAP];
    int rowEff;
    int colEff;
};

struct RequestMatrix {
    int contents[REQUEST_ROWS_CAP][REQUEST_COLS];
    int rowEff;
    int colEff;
};

void createMatrix(int nRow, int nCol, Matrix* m);
void createMatrix(int nRow, int nCol, RequestMatrix* m);
bool isMatrixIdxValid(int i, int j);
int getLastIdxRow(const Matrix& m);
int getLastIdxCol(const Matrix& m);
bool isIdxEff(const Matrix& m, int i, int j);
int getElmtDiagonal(const Matrix& m, int i);
void copyMatrix(const Matrix& m, Matrix* out);
void readMatrix(Matrix* m, int nRow, int nCol);
void displayMatrix(const Matrix& m);
Matrix addMatrix(const Matrix& m1, const Matrix& m2);
Matrix subtractMatrix(const Matrix& m1, const Matrix& m2);
Matrix multiplyMatrix(const Matrix& m1, const Matrix& m2);
Matrix multiplyMatrixWithMod(const Matrix& m1, const Matrix& m2, int mod);
Matrix multiplyByConst(const Matrix& m, int k);
void pMultiplyByConst(Matrix* m, int k);
bool isMatrixEqual(const Matrix& m1, const Matrix& m2);
bool isMatrixNotEqual(const Matrix& m1, const Matrix& m2);
bool isMatrixSizeEqual(const Matrix& m1, const Matrix& m2);
int countElmt(const Matrix& m);
bool isSquare(const Matrix& m);
bool isSymmetric(const Matrix& m);
bool isIdentity(const Matrix& m);
bool isSparse(const Matrix& m);
Matrix negation(const Matrix& m);
void pNegation(Matrix* m);
Matrix minor(const Matrix& m, int r, int c);
Matrix transpose(const Matrix& m);
void pTranspose(Matrix* m);
