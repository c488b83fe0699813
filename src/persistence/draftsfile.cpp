/*
 * Saves and loads the drafts as one block per user who has any: a header of the name, a blank and
 * the draft count, then a text line and a date-time line per draft, newest first. The number of
 * blocks comes before them. Loading empties the stacks first and links each draft into the global
 * user table as it is read, so the users must be loaded already.
 */
#include "persistence/draftsfile.hpp"

#include "drafts/DrafKicau.hpp"
#include "drafts/StackDraf.hpp"
#include "persistence/MBarisFile.hpp"
#include "persistence/configline.hpp"
#include "persistence/fieldcodec.hpp"
#include "state/globalvar.hpp"
#include "state/state.hpp"
#include "users/liststatikpengguna.hpp"

bool WriteDrafConfig(const char* path) {
    SaveFile s;
    if (!startConfigWrite(path, &s))
        return false;
    SaveFile* f = &s;
    // Counted in a pass of its own, because the number comes first in the file; both passes must
    // skip the same users, or the loader refuses the file.
    int blocks = 0;
    for (int i = 0; i < banyakPengguna; i++)
        if (!isEmptyStackDraf(dataPengguna.contents[i].draf))
            blocks++;
    putInt(f, blocks);
    for (int i = 0; i < banyakPengguna; i++) {
        const Pengguna& p = dataPengguna.contents[i];
        if (isEmptyStackDraf(p.draf))
            continue;
        char header[ENCODED_TEXT_CAP + 1 + 12];
        int n = encodeText(p.nama, header);
        header[n++] = ' ';
        n += formatInteger(lengthStackDraf(p.draf), header + n);
        putLine(f, header, n);
        // Read in place, top down: the stack is neither copied nor changed.
        for (NodeDraf* node = p.draf; node != nullptr; node = node->next) {
            putText(f, node->info.text);
            putDatetime(f, node->info.datetime);
        }
    }
    return finishConfigWrite(&s);
}

bool ReadDrafConfig(const char* path) {
    releaseDraftStacks(&dataPengguna);
    BanyakPenggunaDenganDraf = 0;
    ConfigLines in(path);
    int u;
    if (!in.count(&u))
        return false;
    bool hasBlock[MAX_PENGGUNA] = {};
    for (int b = 0; b < u; b++) {
        if (!in.next())
            return false;
        // A name may hold blanks: the count is what follows the last one.
        const char* line = in.line();
        // For "ab cd 12" the last blank is at 5: the name is the 5 characters before it, the count
        // the 8 - 5 - 1 = 2 characters after it.
        int blank = in.length() - 1;
        while (blank >= 0 && line[blank] != ' ') blank--;
        if (blank < 0)
            return in.refuse("kepala blok draf tanpa spasi");
        int d;
        if (!parseInteger(line + blank + 1, in.length() - blank - 1, &d))
            return in.refuse("bukan bilangan");
        if (d < 0)
            return in.refuse("jumlah negatif");
        if (d == 0)
            return in.refuse("blok tanpa draf");
        Word nama;
        if (!decodeText(line, blank, &nama))
            return in.refuse("teks lebih dari 280 karakter");
        int id = getIdPengguna(nama);
        if (id < 0)
            return in.refuse("pengguna tidak dikenal");
        // A second block would overwrite the stack pointer, losing the first block's nodes, and
        // count the user twice.
        if (hasBlock[id])
            return in.refuse("blok draf kedua untuk pengguna yang sama");
        hasBlock[id] = true;

        // The drafts come newest first; each goes below the one before, so the newest is on top.
        StackDraf* stack = &dataPengguna.contents[id].draf;
        NodeDraf* last = nullptr;
        for (int j = 0; j < d; j++) {
            Word text;
            DATETIME datetime;
            if (!in.text(&text) || !in.datetime(&datetime))
                return false;
            NodeDraf* node = newNodeDraf(CreateDraf(text, datetime));
            if (node == nullptr)
                return in.refuseMemory();
            // Linked at once, so that after a refusal further on the nodes so far can still be
            // reached from the table and released.
            if (last == nullptr) {
                *stack = node;
                BanyakPenggunaDenganDraf++;
            } else {
                last->next = node;
            }
            last = node;
        }
    }
    return in.finish();
}
