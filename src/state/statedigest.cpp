/*
 * Writes the state in the globals as tagged text without changing it. describeState expands
 * SAVED_STATE_PARTS into one describePart call per row, in the order of the rows, and each
 * overload appends to the same Digest; the login comes last. Counts are printed raw, while the
 * loops over arrays stop at the array's capacity too, so a damaged count shows in the text but
 * does not lead outside the array.
 */
#include "state/statedigest.hpp"

#include <vector>

#include "replies/treebalasan.hpp"
#include "state/globalvar.hpp"
#include "state/state.hpp"
#include "threads/utas.hpp"

namespace {

// Builds the text from fields that each end in a blank: num("likes", 3) gives "likes=3 " and a
// word "hi" under the tag "text" gives "text[2:hi] ". The length in front keeps a text that itself
// holds "] " from passing for the end of the field.
struct Digest {
    std::string out;

    void num(const char* tag, long v) {
        out += tag;
        out += '=';
        out += std::to_string(v);
        out += ' ';
    }
    void word(const char* tag, const Word& w) {
        out += tag;
        // With a length outside 0 to NMax the characters are not read, since they would run past
        // the array; a length of -1 under "bio" gives "bio=<bad length -1> ". NMax itself is a
        // full word and valid.
        if (w.length < 0 || w.length > NMax) {
            out += "=<bad length " + std::to_string(w.length) + "> ";
            return;
        }
        out += '[';
        out += std::to_string(w.length);
        out += ':';
        out.append(w.chars, static_cast<size_t>(w.length));
        out += "] ";
    }
    void when(const DATETIME& d) {
        num("d", d.day);
        num("m", d.month);
        num("y", d.year);
        num("H", d.time.hour);
        num("M", d.time.minute);
        num("S", d.time.second);
    }
    void line() { out += '\n'; }
};

void describeTree(Digest& d, Tree root) {
    // Preorder with a mark of which links exist gives the shape; chains may be long, so no
    // recursion.
    std::vector<Tree> todo;
    if (root != nullptr)
        todo.push_back(root);
    while (!todo.empty()) {
        Tree t = todo.back();
        todo.pop_back();
        d.num("  reply", t->info.id);
        d.num("parent", t->info.parentId);
        d.word("author", t->info.author);
        d.when(t->info.datetime);
        d.word("text", t->info.text);
        // The marks tell apart trees that preorder alone would not: a root with a single child
        // gives the same two replies in the same order whether the child hangs left (L=1 R=0) or
        // right (L=0 R=1).
        d.num("L", t->left != nullptr);
        d.num("R", t->right != nullptr);
        d.line();
        // Right is pushed first so that left is popped first, and the whole left subtree is
        // written before the right one.
        if (t->right != nullptr)
            todo.push_back(t->right);
        if (t->left != nullptr)
            todo.push_back(t->left);
    }
}

void describeUser(Digest& d, const Pengguna& p) {
    d.word("nama", p.nama);
    d.word("sandi", p.kataSandi);
    d.word("bio", p.bio);
    d.word("hp", p.noHP);
    d.word("weton", p.weton);
    d.num("jenis", p.jenisAkun);
    d.line();
    // The picture's words have no tag; their place in the fixed grid identifies them, so every
    // cell is written, empty ones too.
    for (int r = 0; r < PROFIL_ROWS; r++)
        for (int c = 0; c < PROFIL_COLS; c++) d.word("", p.fotoProfil.contents[r][c]);
    d.line();
    for (NodeDraf* n = p.draf; n != nullptr; n = n->next) {
        d.word("  draf", n->info.text);
        d.when(n->info.datetime);
        d.line();
    }
}

// A template because Matrix and RequestMatrix are separate types with the same members; the caller
// passes the array bounds of its type.
template <typename M>
void describeMatrix(Digest& d, const char* name, const M& m, int rowCap, int colCap) {
    d.num(name, m.rowEff);
    d.num("cols", m.colEff);
    d.line();
    for (int i = 0; i < m.rowEff && i < rowCap; i++) {
        for (int j = 0; j < m.colEff && j < colCap; j++) d.num("", m.contents[i][j]);
        d.line();
    }
}

void describePart(Digest& d, const char* name, int v) {
    d.num(name, v);
    d.line();
}

void describePart(Digest& d, const char* name, const ListDinKicauan& l) {
    d.num(name, l.neff);
    d.num("capacity", l.capacity);
    d.line();
    if (l.buffer == nullptr)
        return;
    // Tweets are numbered from 1 and slot 0 is skipped, so neff is itself the last slot: neff 3
    // writes slots 1 to 3, while neff 100 with capacity 100 stops at 99.
    for (int i = 1; i <= l.neff && i < l.capacity; i++) {
        const Kicauan& k = l.buffer[i];
        d.num("tweet", i);
        d.word("author", k.author);
        d.when(k.datetime);
        d.word("text", k.text);
        d.num("likes", k.likes);
        d.num("counter", k.replyCounter);
        d.line();
    }
}

void describePart(Digest& d, const char* name, const ListBalasan& l) {
    d.num(name, l.capacity);
    d.line();
    if (l.buffer == nullptr)
        return;
    for (int i = 0; i < l.capacity; i++) {
        if (l.buffer[i] == nullptr)
            continue;
        // The slot number is written because empty slots are skipped; without it a tree in another
        // slot would look the same.
        d.num("slot", i);
        d.line();
        describeTree(d, l.buffer[i]);
    }
}

void describePart(Digest& d, const char* name, const ListStatik& l) {
    d.num(name, l.nEff);
    d.line();
    for (int i = 0; i < l.nEff && i < MAX_PENGGUNA; i++) describeUser(d, l.contents[i]);
}

void describePart(Digest& d, const char* name, const FriendRequestList& l) {
    d.num(name, l.nQueue);
    d.line();
    // Every queue is written, whatever nQueue says, so a difference in a queue beyond that count
    // still shows.
    for (int q = 0; q < FRIEND_REQ_CAP; q++) {
        const FriendReqQueue& fq = l.queues[q];
        d.num("queue", q);
        d.num("head", fq.idxHead);
        d.num("tail", fq.idxTail);
        if (fq.idxHead >= 0 && fq.idxHead < FRIEND_REQ_CAP && fq.idxTail >= 0 &&
            fq.idxTail < FRIEND_REQ_CAP) {
            // Same walk as copyQueue: the tail is included, and the range check above ensures that
            // it is reached.
            for (int i = fq.idxHead;; i = (i + 1) % FRIEND_REQ_CAP) {
                d.word("from", fq.buffer[i].pengguna.nama);
                d.num("prio", fq.buffer[i].prioritas);
                if (i == fq.idxTail)
                    break;
            }
        }
        d.line();
    }
}

void describePart(Digest& d, const char* name, const GrafTeman& g) {
    d.num(name, g.nPengguna);
    d.num("nEdge", g.nEdge);
    d.line();
    // Of the user records inside the graph only the names are written; a difference in their other
    // fields does not show here.
    for (int i = 0; i < g.nPengguna && i < MAX_PENGGUNA; i++) d.word("v", g.pengguna[i].nama);
    d.line();
    for (int i = 0; i < g.nEdge && i < MAX_EDGE; i++) {
        d.word("e", g.edges[i].pengguna1.nama);
        d.word("", g.edges[i].pengguna2.nama);
        d.line();
    }
}

void describePart(Digest& d, const char* name, const Matrix& m) {
    describeMatrix(d, name, m, MATRIX_CAP, MATRIX_CAP);
}

void describePart(Digest& d, const char* name, const RequestMatrix& m) {
    describeMatrix(d, name, m, REQUEST_ROWS_CAP, REQUEST_COLS);
}

void describePart(Digest& d, const char* name, const ListDinUtas& l) {
    d.num(name, l.neff);
    d.num("capacity", l.capacity);
    d.line();
    if (l.buffer == nullptr)
        return;
    for (int i = 0; i < l.neff && i < l.capacity; i++) {
        // Threads are numbered from 1 but stored from slot 0, unlike the tweets.
        d.num("thread", i + 1);
        d.line();
        for (NodeKicauanUtas* n = l.buffer[i]; n != nullptr; n = n->next) {
            d.num("  id", n->info.idUtas);
            d.num("kicau", n->info.idKicau);
            d.word("author", n->info.author);
            d.when(n->info.datetime);
            d.word("text", n->info.text);
            d.line();
        }
    }
}

}  // namespace

std::string describeState() {
    Digest d;
// #global turns the global's name into the tag, so renaming a global changes the text.
#define DESCRIBE(type, member, global) describePart(d, #global, global);
    SAVED_STATE_PARTS(DESCRIBE)
#undef DESCRIBE
    d.num("isLoggedIn", isLoggedIn);
    // The name counts only while someone is logged in; a leftover one must not make two logged-out
    // states differ.
    if (isLoggedIn)
        d.word("current", currentPengguna.nama);
    d.line();
    return d.out;
}
