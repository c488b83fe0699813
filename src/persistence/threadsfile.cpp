#include "persistence/threadsfile.hpp"

#include <vector>

#include "persistence/configline.hpp"
#include "state/globalvar.hpp"
#include "state/state.hpp"
#include "threads/listdinutas.hpp"
#include "threads/utas.hpp"
#include "tweets/listdinkicauan.hpp"

namespace {

// The shortest a thread can be in its file: its main tweet's id and a count of no
// continuations.
constexpr long long MIN_THREAD_BYTES = 2 + 2;

// Grows the new thread list at once to the capacity that appending t threads one by one would
// leave it with (it grows by UTAS_GROWTH entries whenever it is full), so a large file is not
// copied over and over; a count larger than the file can hold grows it no further than the file
// can fill.
void presizeThreadList(const ConfigLines& in, int t) {
    long long want = in.recordsThatFit(t, MIN_THREAD_BYTES);
    if (want <= lDinUtas.capacity)
        return;
    long long steps = (want - lDinUtas.capacity + UTAS_GROWTH - 1) / UTAS_GROWTH;
    expandListDinUtas(&lDinUtas, static_cast<int>(steps * UTAS_GROWTH));
}

}  // namespace

bool WriteUtasConfig(const char* path) {
    SaveFile s;
    if (!startConfigWrite(path, &s))
        return false;
    SaveFile* f = &s;
    int count = 0;
    int neff = lDinUtas.buffer != nullptr ? lDinUtas.neff : 0;
    for (int i = 0; i < neff; i++)
        if (lDinUtas.buffer[i] != nullptr)
            count++;
    putInt(f, count);
    for (int i = 0; i < neff; i++) {
        ListUtas u = lDinUtas.buffer[i];
        if (u == nullptr)
            continue;
        putInt(f, u->info.idKicau);
        putInt(f, lengthListUtas(u) - 1);
        for (NodeKicauanUtas* node = u->next; node != nullptr; node = node->next) {
            putText(f, node->info.text);
            putText(f, node->info.author);
            putDatetime(f, node->info.datetime);
        }
    }
    return finishConfigWrite(&s);
}

bool ReadUtasConfig(const char* path) {
    releasePart(&lDinUtas);
    ConfigLines in(path);
    if (!CreateListDinUtas(&lDinUtas, LOADED_THREAD_SLOTS))
        return in.refuseMemory();
    IDUtas = 0;
    int t;
    if (!in.count(&t))
        return false;
    presizeThreadList(in, t);
    std::vector<char> isMain(static_cast<size_t>(ListKicauanData.neff) + 1, 0);
    for (int b = 0; b < t; b++) {
        int m, s;
        if (!in.tweet(&m))
            return false;
        if (isMain[m])
            return in.refuse("utas kedua untuk kicauan yang sama");
        isMain[m] = 1;
        IDUtas++;
        // The main tweet is rebuilt from the tweet as it stands now.
        const Kicauan& tweet = ListKicauanData.buffer[m];
        ListUtas u;
        CreateListUtas(&u);
        if (!insertFirstUtas(
                &u, createKicauanUtas(IDUtas, m, tweet.author, tweet.datetime, tweet.text)))
            return in.refuseMemory();
        if (!insertLastListDinUtas(&lDinUtas, u)) {
            freeListUtas(&u);
            return in.refuseMemory();
        }
        if (!in.count(&s))
            return false;
        NodeKicauanUtas* last = u;
        for (int j = 0; j < s; j++) {
            // The continuation is read straight into its node; a refusal gives the node back.
            NodeKicauanUtas* node = allocNodeKicauanUtas();
            KicauanUtas unplaced;
            KicauanUtas* part = node != nullptr ? &node->info : &unplaced;
            if (!in.text(&part->text) || !in.author(&part->author) ||
                !in.datetime(&part->datetime)) {
                deallocNodeKicauanUtas(node);
                return false;
            }
            if (node == nullptr)
                return in.refuseMemory();
            part->idUtas = IDUtas;
            part->idKicau = -1;
            node->next = nullptr;
            last->next = node;
            last = node;
        }
    }
    return in.finish();
}
