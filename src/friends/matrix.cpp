/*
 * Builds, compares and transforms integer matrices whose storage is fixed and whose used part is
 * set by rowEff and colEff. Operations that walk the entries check those sizes first, then loop
 * over them in row order. Functions returning a Matrix build it in a local and hand back a 0 x 0
 * matrix when the sizes are refused, while those working through a pointer leave their target
 * untouched. Sums and products go through the wrap helpers, so overflow stays defined. No state is
 * kept between calls.
 */
#include "friends/matrix.hpp"

#include <cstdio>

// Sets the sizes only: the entries keep whatever they held, and nothing is checked here, so the
// caller must fill the used part before reading it.
void createMatrix(int nRow, int nCol, Matrix* m) {
    m->rowEff = nRow;
    m->colEff = nCol;
}

void createMatrix(int nRow, int nCol, RequestMatrix* m) {
    m->rowEff = nRow;
    m->colEff = nCol;
}

// Sizes outside the capacity make an operation do nothing; entries are never read past it.
static bool isSizeValid(int nRow, int nCol) {
    // A size may equal MATRIX_CAP, unlike an index, which must stay below it.
    return nRow >= 0 && nRow <= MATRIX_CAP && nCol >= 0 && nCol <= MATRIX_CAP;
}

static bool isSizeValid(const Matrix& m) {
    return isSizeValid(m.rowEff, m.colEff);
}

// Integer arithmetic wraps around like the hardware does instead of overflowing.
static int wrapAdd(int a, int b) {
    // Unsigned arithmetic is defined modulo 2^32, so INT_MAX + 1 comes out as INT_MIN, where a
    // signed addition would be undefined behaviour.
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

static int wrapSub(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
}

static int wrapMul(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b));
}

// The result for refused sizes; a caller cannot tell it from a real 0 x 0 result.
static Matrix emptyMatrix() {
    Matrix m;
    createMatrix(0, 0, &m);
    return m;
}

// Tests against the capacity, not the used part; isIdxEff tests the latter.
bool isMatrixIdxValid(int i, int j) {
    return i >= 0 && i < MATRIX_CAP && j >= 0 && j < MATRIX_CAP;
}

// Gives -1 for a matrix without rows.
int getLastIdxRow(const Matrix& m) {
    return m.rowEff - 1;
}

int getLastIdxCol(const Matrix& m) {
    return m.colEff - 1;
}

bool isIdxEff(const Matrix& m, int i, int j) {
    return i >= 0 && i < m.rowEff && j >= 0 && j < m.colEff;
}

int getElmtDiagonal(const Matrix& m, int i) {
    if (!isMatrixIdxValid(i, i))
        return 0;
    return m.contents[i][i];
}

void copyMatrix(const Matrix& m, Matrix* out) {
    if (!isSizeValid(m))
        return;
    createMatrix(m.rowEff, m.colEff, out);
    for (int i = 0; i < m.rowEff; i++) {
        for (int j = 0; j < m.colEff; j++) out->contents[i][j] = m.contents[i][j];
    }
}

void readMatrix(Matrix* m, int nRow, int nCol) {
    if (!isSizeValid(nRow, nCol))
        return;
    // The sizes are set before any number is read, so input that ends early still leaves an nRow x
    // nCol matrix.
    createMatrix(nRow, nCol, m);
    for (int i = 0; i < nRow; i++) {
        for (int j = 0; j < nCol; j++) {
            int v;
            // A missing number ends the reading; the entries not read keep what they held.
            if (scanf("%d", &v) != 1)
                return;
            m->contents[i][j] = v;
        }
    }
}

void displayMatrix(const Matrix& m) {
    if (!isSizeValid(m))
        return;
    for (int i = 0; i < m.rowEff; i++) {
        for (int j = 0; j < m.colEff; j++) {
            if (j > 0)
                printf(" ");
            printf("%d", m.contents[i][j]);
        }
        printf("\n");
    }
}

// Entry by entry over the size of m1; the callers make m2 at least as large.
static Matrix combineEntries(const Matrix& m1, const Matrix& m2, int (*op)(int, int)) {
    if (!isSizeValid(m1))
        return emptyMatrix();
    Matrix r;
    createMatrix(m1.rowEff, m1.colEff, &r);
    for (int i = 0; i < m1.rowEff; i++) {
        for (int j = 0; j < m1.colEff; j++)
            r.contents[i][j] = op(m1.contents[i][j], m2.contents[i][j]);
    }
    return r;
}

Matrix addMatrix(const Matrix& m1, const Matrix& m2) {
    return combineEntries(m1, m2, wrapAdd);
}

Matrix subtractMatrix(const Matrix& m1, const Matrix& m2) {
    return combineEntries(m1, m2, wrapSub);
}

// The result takes its rows from m1 and its columns from m2: 2 x 3 times 3 x 2 gives 2 x 2. The
// inner loop runs over m1.colEff alone, so m2 needs that many filled rows.
Matrix multiplyMatrix(const Matrix& m1, const Matrix& m2) {
    if (!isSizeValid(m1) || !isSizeValid(m2))
        return emptyMatrix();
    Matrix r;
    createMatrix(m1.rowEff, m2.colEff, &r);
    for (int i = 0; i < m1.rowEff; i++) {
        for (int j = 0; j < m2.colEff; j++) {
            int sum = 0;
            for (int k = 0; k < m1.colEff; k++) {
                sum = wrapAdd(sum, wrapMul(m1.contents[i][k], m2.contents[k][j]));
            }
            r.contents[i][j] = sum;
        }
    }
    return r;
}

// The product has already wrapped to 32 bits when it is reduced, and % keeps the sign of the
// entry: -7 with mod 3 gives -1.
Matrix multiplyMatrixWithMod(const Matrix& m1, const Matrix& m2, int mod) {
    Matrix r = multiplyMatrix(m1, m2);
    // Reducing by 0 has no meaning: the product stays as it is.
    if (mod == 0)
        return r;
    for (int i = 0; i < r.rowEff; i++) {
        for (int j = 0; j < r.colEff; j++) {
            // In 64 bits, INT_MIN % -1 is defined.
            r.contents[i][j] = static_cast<int>(static_cast<long long>(r.contents[i][j]) % mod);
        }
    }
    return r;
}

Matrix multiplyByConst(const Matrix& m, int k) {
    if (!isSizeValid(m))
        return emptyMatrix();
    Matrix r;
    createMatrix(m.rowEff, m.colEff, &r);
    for (int i = 0; i < m.rowEff; i++) {
        for (int j = 0; j < m.colEff; j++) r.contents[i][j] = wrapMul(m.contents[i][j], k);
    }
    return r;
}

void pMultiplyByConst(Matrix* m, int k) {
    if (!isSizeValid(*m))
        return;
    for (int i = 0; i < m->rowEff; i++) {
        for (int j = 0; j < m->colEff; j++) m->contents[i][j] = wrapMul(m->contents[i][j], k);
    }
}

bool isMatrixEqual(const Matrix& m1, const Matrix& m2) {
    // With equal sizes, checking m1 covers m2 too. Two matrices of the same refused size count as
    // unequal.
    if (!isMatrixSizeEqual(m1, m2) || !isSizeValid(m1))
        return false;
    for (int i = 0; i < m1.rowEff; i++) {
        for (int j = 0; j < m1.colEff; j++) {
            if (m1.contents[i][j] != m2.contents[i][j])
                return false;
        }
    }
    return true;
}

bool isMatrixNotEqual(const Matrix& m1, const Matrix& m2) {
    return !isMatrixEqual(m1, m2);
}

bool isMatrixSizeEqual(const Matrix& m1, const Matrix& m2) {
    return m1.rowEff == m2.rowEff && m1.colEff == m2.colEff;
}

int countElmt(const Matrix& m) {
    if (!isSizeValid(m))
        return 0;
    return m.rowEff * m.colEff;
}

bool isSquare(const Matrix& m) {
    return m.rowEff == m.colEff;
}

bool isSymmetric(const Matrix& m) {
    if (!isSquare(m) || !isSizeValid(m))
        return false;
    for (int i = 0; i < m.rowEff; i++) {
        // Comparing below the diagonal is enough, since each pair is then seen once.
        for (int j = 0; j < i; j++) {
            if (m.contents[i][j] != m.contents[j][i])
                return false;
        }
    }
    return true;
}

bool isIdentity(const Matrix& m) {
    if (!isSquare(m) || !isSizeValid(m))
        return false;
    for (int i = 0; i < m.rowEff; i++) {
        for (int j = 0; j < m.colEff; j++) {
            if (m.contents[i][j] != (i == j ? 1 : 0))
                return false;
        }
    }
    return true;
}

bool isSparse(const Matrix& m) {
    if (!isSizeValid(m))
        return false;
    int total = countElmt(m);
    // 0 of 0 entries gives no ratio; such a matrix counts as sparse.
    if (total == 0)
        return true;
    float nonZero = 0.0f;
    for (int i = 0; i < m.rowEff; i++) {
        for (int j = 0; j < m.colEff; j++) {
            if (m.contents[i][j] != 0)
                nonZero += 1.0f;
        }
    }
    // With 100 entries, 4 non-zero ones give 4 percent and pass; 6 do not.
    return nonZero / static_cast<float>(total) * 100.0f <= 5.0f;
}

// INT_MIN has no positive counterpart and wraps back to itself.
Matrix negation(const Matrix& m) {
    return multiplyByConst(m, -1);
}

void pNegation(Matrix* m) {
    pMultiplyByConst(m, -1);
}

// Copies all but row r and column c, with oi and oj advancing only on kept entries. For a 3 x 3
// matrix with r = 1 and c = 0, entry [2][1] lands in [1][0]. If r or c lies outside the matrix
// nothing is skipped, and the bounds on oi and oj drop the last row or column instead.
Matrix minor(const Matrix& m, int r, int c) {
    if (!isSizeValid(m) || m.rowEff == 0 || m.colEff == 0)
        return emptyMatrix();
    Matrix out;
    createMatrix(m.rowEff - 1, m.colEff - 1, &out);
    int oi = 0;
    for (int i = 0; i < m.rowEff && oi < out.rowEff; i++) {
        if (i == r)
            continue;
        int oj = 0;
        for (int j = 0; j < m.colEff && oj < out.colEff; j++) {
            if (j == c)
                continue;
            out.contents[oi][oj] = m.contents[i][j];
            oj++;
        }
        oi++;
    }
    return out;
}

Matrix transpose(const Matrix& m) {
    if (!isSizeValid(m))
        return emptyMatrix();
    Matrix r;
    createMatrix(m.colEff, m.rowEff, &r);
    for (int i = 0; i < r.rowEff; i++) {
        for (int j = 0; j < r.colEff; j++) r.contents[i][j] = m.contents[j][i];
    }
    return r;
}

void pTranspose(Matrix* m) {
    if (!isSizeValid(*m))
        return;
    // A separate copy is needed because writing in place would overwrite entries still to be read,
    // and the sizes swap as well.
    Matrix t = transpose(*m);
    copyMatrix(t, m);
}
