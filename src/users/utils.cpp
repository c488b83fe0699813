/*
 * Resolves names to table records before the friend graph is asked, so an unknown name ends as no
 * friendship.
 */
#include "users/utils.hpp"

#include "friends/graf_teman.hpp"
#include "state/globalvar.hpp"

bool isBerteman(const Word& namaA, const Word& namaB) {
    Pengguna* a = getPengguna(namaA);
    Pengguna* b = getPengguna(namaB);
    if (a == nullptr || b == nullptr)
        return false;
    return isTeman(&dataTeman, *a, *b);
}

bool isTertutupBagiPengguna(const Word& author) {
    Pengguna* p = getPengguna(author);
    if (p == nullptr || p->jenisAkun != 1)
        return false;
    // If currentPengguna's name has no record, isBerteman gives false and the private author stays
    // closed.
    return !isBerteman(currentPengguna.nama, author);
}
