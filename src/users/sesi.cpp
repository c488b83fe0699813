/*
 * Turns away commands without a login and refreshes currentPengguna from the slot found by its
 * name; without a slot the copy stays unchanged.
 */
#include "users/sesi.hpp"

#include <cstdio>

#include "state/globalvar.hpp"

bool tolakBelumLogin() {
    if (isLoggedIn)
        return false;
    puts("Maaf, anda belum login!");
    return true;
}

Pengguna* slotCurrentPengguna() {
    return getPengguna(currentPengguna.nama);
}

void syncCurrentPengguna() {
    Pengguna* slot = slotCurrentPengguna();
    if (slot != nullptr)
        currentPengguna = *slot;
}
