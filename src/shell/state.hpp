// The life of the whole state: the empty state the program starts with, and the release of
// every heap part (list buffers, reply trees, draft stacks, threads).
#pragma once

#include "threads/listdinutas.hpp"
#include "tweets/listdinkicauan.hpp"
#include "users/liststatikpengguna.hpp"

// Sets every global of the saved state to the state the program starts with: no users, no
// buffers (the tweet, reply and thread tables exist only after a load), counters 0, nobody
// logged in, every request queue empty. Owns nothing, so call it only on released state.
void initGlobalState();

// Releases the heap parts of one state: the tweet buffer, every reply tree and the reply table,
// every user's draft stack, every thread and the thread table. Counters are not touched.
void releaseStateParts(ListDinKicauan* tweets, ListBalasan* replies, ListStatik* users,
                       ListDinUtas* threads);

// Releases the heap parts of the global state, then initGlobalState().
void releaseGlobalState();
