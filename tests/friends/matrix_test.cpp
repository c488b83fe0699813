// The matrix toolkit: sizes, arithmetic that wraps instead of overflowing, predicates, reading
// and printing.
#include "friends/matrix.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace {

using Rows = std::vector<std::vector<int>>;

// The column count comes from the first row, so the rows should all be equally long. An empty list
// gives a 0 x 0 matrix. The sides must fit the capacity of 100, since the entries are written
// without a check.
std::unique_ptr<Matrix> make(const Rows& rows) {
    auto m = std::make_unique<Matrix>();
    int nCol = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    createMatrix(static_cast<int>(rows.size()), nCol, m.get());
    for (size_t i = 0; i < rows.size(); i++)
        for (size_t j = 0; j < rows[i].size(); j++) m->contents[i][j] = rows[i][j];
    return m;
}

// Takes only the part inside rowEff and colEff, so leftover cells outside the size cannot affect a
// comparison. A matrix without rows gives an empty list.
Rows rowsOf(const Matrix& m) {
    Rows out;
    for (int i = 0; i < m.rowEff; i++) {
        out.emplace_back();
        for (int j = 0; j < m.colEff; j++) out.back().push_back(m.contents[i][j]);
    }
    return out;
}

// A new matrix result on the heap: a 40 KB local per call adds up in a test body.
template <typename F>
Rows result(F f) {
    auto m = std::make_unique<Matrix>(f());
    return rowsOf(*m);
}

TEST(Matrix, CreateMatrixChangesOnlyTheSize) {
    auto m = make({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // Shrinking to 1 x 2 hides the other entries but does not clear them, so growing back to 3 x 3
    // shows them again. Callers can rely on this to fill the cells before setting the size.
    createMatrix(1, 2, m.get());
    EXPECT_EQ(rowsOf(*m), (Rows{{1, 2}}));
    createMatrix(3, 3, m.get());
    EXPECT_EQ(rowsOf(*m), (Rows{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
}

TEST(Matrix, IndicesAndCounts) {
    auto m = make({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(getLastIdxRow(*m), 1);
    EXPECT_EQ(getLastIdxCol(*m), 2);
    // isIdxEff goes by the current size, here 2 x 3, whereas isMatrixIdxValid goes by the
    // capacity: 99 is the last valid index, even though this matrix is far smaller.
    EXPECT_TRUE(isIdxEff(*m, 1, 2));
    EXPECT_FALSE(isIdxEff(*m, 2, 0));
    EXPECT_FALSE(isIdxEff(*m, 0, -1));
    EXPECT_TRUE(isMatrixIdxValid(99, 99));
    EXPECT_FALSE(isMatrixIdxValid(100, 0));
    EXPECT_FALSE(isMatrixIdxValid(0, -1));
    EXPECT_EQ(getElmtDiagonal(*m, 1), 5);
    // A diagonal index past the capacity gives 0 instead of reading outside the array.
    EXPECT_EQ(getElmtDiagonal(*m, 100), 0);
    EXPECT_EQ(countElmt(*m), 6);
    EXPECT_FALSE(isSquare(*m));
}

TEST(Matrix, Arithmetic) {
    auto a = make({{1, 2, 3}, {4, 5, 6}});
    auto b = make({{1, 0, 2, -1}, {0, 1, 1, 0}, {2, 1, 0, 1}});
    // The first entry is 1*1 + 2*0 + 3*2 = 7. A 2 x 3 by 3 x 4 product must come out as 2 x 4,
    // taking rows from the left operand and columns from the right.
    EXPECT_EQ(result([&] { return multiplyMatrix(*a, *b); }),
              (Rows{{7, 5, 4, 2}, {16, 11, 13, 2}}));
    EXPECT_EQ(result([&] { return addMatrix(*a, *a); }), (Rows{{2, 4, 6}, {8, 10, 12}}));
    EXPECT_EQ(result([&] { return subtractMatrix(*a, *a); }), (Rows{{0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(result([&] { return multiplyByConst(*a, -2); }),
              (Rows{{-2, -4, -6}, {-8, -10, -12}}));
    EXPECT_EQ(result([&] { return negation(*a); }), (Rows{{-1, -2, -3}, {-4, -5, -6}}));
    // The two functions with the p prefix change their argument, unlike those above, which leave
    // it alone. The negation therefore starts from the tripled values.
    pMultiplyByConst(a.get(), 3);
    EXPECT_EQ(rowsOf(*a), (Rows{{3, 6, 9}, {12, 15, 18}}));
    pNegation(a.get());
    EXPECT_EQ(rowsOf(*a), (Rows{{-3, -6, -9}, {-12, -15, -18}}));
}

TEST(Matrix, ProductWithModKeepsTheSignOfTheEntry) {
    auto a = make({{-7, 7}, {12, -12}});
    auto id = make({{1, 0}, {0, 1}});
    // Multiplying by the identity leaves each entry as it is, so only the remainder shows: -7
    // gives -2 and not 3, as with the % operator of C++.
    EXPECT_EQ(result([&] { return multiplyMatrixWithMod(*a, *id, 5); }), (Rows{{-2, 2}, {2, -2}}));
    // Modulus 0 leaves the product as it is.
    EXPECT_EQ(result([&] { return multiplyMatrixWithMod(*a, *id, 0); }),
              (Rows{{-7, 7}, {12, -12}}));
    auto low = make({{INT_MIN}});
    auto one = make({{1}});
    // INT_MIN % -1 is undefined in C++ because the quotient does not fit an int, so this modulus
    // needs its own path to the answer 0.
    EXPECT_EQ(result([&] { return multiplyMatrixWithMod(*low, *one, -1); }), (Rows{{0}}));
}

TEST(Matrix, NoOperationOverflows) {
    auto big = make({{INT_MAX, INT_MIN}, {INT_MAX, -1}});
    auto one = make({{1, 1}, {1, 1}});
    // Results wrap modulo 2^32: INT_MAX + 1 becomes INT_MIN. In plain int arithmetic this would be
    // undefined behaviour.
    EXPECT_EQ(result([&] { return addMatrix(*big, *one); }),
              (Rows{{INT_MIN, INT_MIN + 1}, {INT_MIN, 0}}));
    EXPECT_EQ(result([&] { return subtractMatrix(*big, *one); }),
              (Rows{{INT_MAX - 1, INT_MAX}, {INT_MAX - 1, -2}}));
    EXPECT_EQ(result([&] { return multiplyByConst(*big, 2); }), (Rows{{-2, 0}, {-2, -2}}));
    // INT_MIN has no positive counterpart in an int, so its negation wraps back to INT_MIN.
    EXPECT_EQ(result([&] { return negation(*big); }), (Rows{{-INT_MAX, INT_MIN}, {-INT_MAX, 1}}));
    // The expected entries are worked out in unsigned arithmetic. For the first, INT_MAX * INT_MAX
    // wraps to 1 and INT_MIN * INT_MAX to 0x80000000, and their sum is taken.
    EXPECT_EQ(
        result([&] { return multiplyMatrix(*big, *big); }),
        (Rows{{static_cast<int>(1u + 0x80000000u), static_cast<int>(0x80000000u + 0x80000000u)},
              {static_cast<int>(1u - 0x7fffffffu), static_cast<int>(0x80000000u + 1u)}}));
    EXPECT_EQ(result([&] { return multiplyMatrixWithMod(*big, *big, 7); }).size(), 2u);
    pNegation(big.get());
    EXPECT_EQ(rowsOf(*big), (Rows{{-INT_MAX, INT_MIN}, {-INT_MAX, 1}}));
}

TEST(Matrix, SizesOutsideTheCapacityDoNothing) {
    auto m = make({{5}});
    // createMatrix stores even a size past the capacity of 100, as the rowEff of 101 below shows.
    // It is the other operations that must notice it and do nothing.
    createMatrix(101, 2, m.get());
    EXPECT_EQ(countElmt(*m), 0);
    EXPECT_EQ(result([&] { return addMatrix(*m, *m); }), Rows{});
    EXPECT_EQ(result([&] { return multiplyMatrix(*m, *m); }), Rows{});
    EXPECT_EQ(result([&] { return transpose(*m); }), Rows{});
    EXPECT_EQ(result([&] { return minor(*m, 0, 0); }), Rows{});
    EXPECT_FALSE(isSymmetric(*m));
    EXPECT_FALSE(isSparse(*m));
    // A factor of 0 would turn the stored 5 into 0, so the 5 found afterwards proves that the
    // entry was not touched.
    pMultiplyByConst(m.get(), 0);
    pTranspose(m.get());
    EXPECT_EQ(m->rowEff, 101);
    EXPECT_EQ(m->contents[0][0], 5);
    createMatrix(-1, 3, m.get());
    EXPECT_EQ(runWithInput("", [&] { displayMatrix(*m); }), "");
    auto out = std::make_unique<Matrix>();
    createMatrix(1, 1, out.get());
    // The source has -1 rows, so the target must keep its own size of 1 x 1.
    copyMatrix(*m, out.get());
    EXPECT_EQ(out->rowEff, 1);
    // 101 columns are refused before anything is stored: the size stays, and the waiting 7 does
    // not reach the first cell.
    EXPECT_EQ(runWithInput("7 8", [&] { readMatrix(out.get(), 1, 101); }), "");
    EXPECT_EQ(out->colEff, 1);
    EXPECT_NE(out->contents[0][0], 7);
}

TEST(Matrix, MinorTransposeAndCopy) {
    auto m = make({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    EXPECT_EQ(result([&] { return minor(*m, 0, 0); }), (Rows{{5, 6}, {8, 9}}));
    // The arguments are the row and column left out: without row 1 and column 2, {1, 2} and {7, 8}
    // remain.
    EXPECT_EQ(result([&] { return minor(*m, 1, 2); }), (Rows{{1, 2}, {7, 8}}));
    auto r = make({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(result([&] { return transpose(*r); }), (Rows{{1, 4}, {2, 5}, {3, 6}}));
    // The transpose in place must swap the two sizes as well as the entries, as 2 x 3 becomes 3 x
    // 2. The size comparison with m further down relies on that new shape.
    pTranspose(r.get());
    EXPECT_EQ(rowsOf(*r), (Rows{{1, 4}, {2, 5}, {3, 6}}));
    auto c = std::make_unique<Matrix>();
    copyMatrix(*m, c.get());
    EXPECT_TRUE(isMatrixEqual(*m, *c));
    EXPECT_FALSE(isMatrixNotEqual(*m, *c));
    c->contents[2][2] = 0;
    EXPECT_FALSE(isMatrixEqual(*m, *c));
    EXPECT_TRUE(isMatrixNotEqual(*m, *c));
    EXPECT_TRUE(isMatrixSizeEqual(*m, *c));
    EXPECT_FALSE(isMatrixSizeEqual(*m, *r));
    EXPECT_FALSE(isMatrixEqual(*m, *r));
}

TEST(Matrix, Predicates) {
    struct Case {
        const char* name;
        Rows rows;
        bool square, symmetric, identity;
    };
    // Ones on the diagonal are not enough for an identity: the 2 x 3 case fails for not being
    // square. The 0 x 0 matrix passes all three tests, as it has no entry that could break a rule.
    const Case cases[] = {
        {"2 x 3", {{1, 0, 0}, {0, 1, 0}}, false, false, false},
        {"1 x 1 holding 1", {{1}}, true, true, true},
        {"1 x 1 holding 2", {{2}}, true, true, false},
        {"identity 3", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, true, true, true},
        {"symmetric", {{1, 7}, {7, 1}}, true, true, false},
        {"not symmetric", {{1, 7}, {6, 1}}, true, false, false},
        {"0 x 0", {}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = make(c.rows);
        EXPECT_EQ(isSquare(*m), c.square);
        EXPECT_EQ(isSymmetric(*m), c.symmetric);
        EXPECT_EQ(isIdentity(*m), c.identity);
    }
}

TEST(Matrix, SparseAtMostFivePerCent) {
    auto m = make(Rows(10, std::vector<int>(10, 0)));
    // Five entries of 100 are exactly 5 per cent and still count as sparse. The sixth, negative to
    // show that it is non-zero entries that count, goes over the limit.
    for (int k = 0; k < 5; k++) m->contents[k][k] = k + 1;
    EXPECT_TRUE(isSparse(*m));
    m->contents[9][0] = -1;
    EXPECT_FALSE(isSparse(*m));
    EXPECT_TRUE(isSparse(*make({})));
}

TEST(Matrix, DisplayAndRead) {
    auto m = make({{1, 2}, {3, 4}});
    EXPECT_EQ(runWithInput("", [&] { displayMatrix(*m); }), "1 2\n3 4\n");
    EXPECT_EQ(runWithInput("", [&] { displayMatrix(*make({{-5}})); }), "-5\n");

    auto r = std::make_unique<Matrix>();
    // Numbers are separated by any white space, so line breaks in the input do not mark rows: 9,
    // -8 and 7 fill the first row although 7 stands on a line of its own.
    EXPECT_EQ(runWithInput("9 -8\n7\n  6 5 4", [&] { readMatrix(r.get(), 2, 3); }), "");
    EXPECT_EQ(rowsOf(*r), (Rows{{9, -8, 7}, {6, 5, 4}}));
    // A short input leaves the entries it did not reach as they were.
    EXPECT_EQ(runWithInput("1 2 x", [&] { readMatrix(r.get(), 2, 2); }), "");
    // The size became 2 x 2 even though reading stopped at "x"; the second row still holds 6 and 5
    // from the read before.
    EXPECT_EQ(rowsOf(*r), (Rows{{1, 2}, {6, 5}}));
}

}  // namespace
