#include "persistence/repliesfile.hpp"

#include <cstddef>
#include <vector>

#include "persistence/MBarisFile.hpp"
#include "persistence/configline.hpp"
#include "persistence/fieldcodec.hpp"
#include "persistence/replyindex.hpp"
#include "replies/ADT_Balasan.hpp"
#include "state/globalvar.hpp"
#include "state/state.hpp"
#include "tweets/listdinkicauan.hpp"

namespace {

// How many nodes ahead of the one being filled a load asks for memory.
constexpr size_t FILL_AHEAD = 96;

// Without recursion, since a tree may be one long chain; pending is the caller's, so that
// every tree of a save reuses one buffer.
void writeReplies(Tree t, SaveFile* f, std::vector<Tree>* pending) {
    pending->clear();
    if (t != nullptr)
        pending->push_back(t);
    while (!pending->empty()) {
        Tree node = pending->back();
        pending->pop_back();
        const Balasan& b = node->info;
        char ids[24];
        int n = formatInteger(b.parentId, ids);
        ids[n++] = ' ';
        n += formatInteger(b.id, ids + n);
        putLine(f, ids, n);
        putText(f, b.text);
        putText(f, b.author);
        putDatetime(f, b.datetime);
        // The next sibling's replies come before this reply's own, so it is popped first.
        if (node->left != nullptr)
            pending->push_back(node->left);
        if (node->right != nullptr)
            pending->push_back(node->right);
        // The save waits on memory, not on work. Nodes made one after another (a load makes a
        // whole tree so) lie one after another in their pool: the fields of the nodes a few
        // places on are asked for while this one is written. A prefetch of any address is
        // harmless.
        const char* ahead = reinterpret_cast<const char*>(node) + 8 * sizeof(TreeNode);
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + offsetof(TreeNode, info.author.length));
        __builtin_prefetch(ahead + offsetof(TreeNode, info.text));
        __builtin_prefetch(ahead + offsetof(TreeNode, info.text) + 32);
        __builtin_prefetch(ahead + offsetof(TreeNode, info.text.length));
    }
}

}  // namespace

bool WriteBalasanConfig(const char* path) {
    SaveFile s;
    if (!startConfigWrite(path, &s))
        return false;
    SaveFile* f = &s;
    int last = 0;
    if (ListBalasanData.buffer != nullptr && ListKicauanData.buffer != nullptr) {
        last = ListKicauanData.neff;
        if (last > ListBalasanData.capacity - 1)
            last = ListBalasanData.capacity - 1;
    }
    // The count is what is written, not a counter kept elsewhere, so the file always agrees.
    int blocks = 0;
    for (int t = 1; t <= last; t++)
        if (ListBalasanData.buffer[t] != nullptr)
            blocks++;
    putInt(f, blocks);
    std::vector<Tree> pending;
    for (int t = 1; t <= last; t++) {
        Tree tree = ListBalasanData.buffer[t];
        if (tree == nullptr)
            continue;
        putInt(f, t);
        putInt(f, countNodes(tree));
        writeReplies(tree, f, &pending);
    }
    return finishConfigWrite(&s);
}

void WriteBalasanToFile(Tree t, FILE* f) {
    SaveFile s;
    if (!openSaveStream(f, &s))
        return;
    std::vector<Tree> pending;
    writeReplies(t, &s, &pending);
    closeSaveFile(&s);
}

bool parseId(int* parentId, int* id, const char* line, int length) {
    int both[2];
    if (!parseIntegerRow(line, length, both, 2))
        return false;
    *parentId = both[0];
    *id = both[1];
    return true;
}

bool ReadBalasanConfig(const char* path) {
    releasePart(&ListBalasanData);
    ConfigLines in(path);
    if (!CreateListBalasan(&ListBalasanData, ListKicauanData.capacity))
        return in.refuseMemory();
    int k;
    if (!in.count(&k))
        return false;
    JUMLAH_KICAUAN_DENGAN_BALASAN = k;
    std::vector<char> hasBlock(static_cast<size_t>(ListKicauanData.neff) + 1, 0);
    ReplyIndex index;
    for (int b = 0; b < k; b++) {
        int t, r;
        if (!in.tweet(&t))
            return false;
        if (hasBlock[t])
            return in.refuse("blok balasan kedua untuk kicauan yang sama");
        hasBlock[t] = 1;
        if (!in.count(&r))
            return false;
        if (r == 0)
            return in.refuse("blok tanpa balasan");

        Kicauan* tweet = &ListKicauanData.buffer[t];
        index.startBlock();
        TreeNode* lastTop = nullptr;
        int maxId = 0;
        for (int j = 0; j < r; j++) {
            int parentId, id;
            if (!in.next())
                return false;
            if (!parseId(&parentId, &id, in.line(), in.length()))
                return in.refuse("baris id balasan tidak sah");
            if (id <= 0)
                return in.refuse("id balasan bukan bilangan positif");
            if (index.find(id) != nullptr)
                return in.refuse("id balasan berulang");
            ReplyIndex::Entry* parent = nullptr;
            if (parentId != -1) {
                parent = index.find(parentId);
                if (parent == nullptr)
                    return in.refuse("balasan induk tidak ada sebelumnya");
            }
            // The reply is read straight into its node; a refusal gives the node back.
            TreeNode* node = takeTreeNode();
            // As the save does, the fields of the nodes further on (where the pool will
            // hand them out) are asked for while this one is filled.
            if (node != nullptr) {
                const char* ahead =
                    reinterpret_cast<const char*>(node) + FILL_AHEAD * sizeof(TreeNode);
                __builtin_prefetch(ahead + offsetof(TreeNode, info.author), 1);
                __builtin_prefetch(ahead + offsetof(TreeNode, info.author.length), 1);
                __builtin_prefetch(ahead + offsetof(TreeNode, info.text), 1);
                __builtin_prefetch(ahead + offsetof(TreeNode, info.text) + 48, 1);
                __builtin_prefetch(ahead + offsetof(TreeNode, info.text.length), 1);
            }
            Balasan unplaced;
            Balasan* reply = node != nullptr ? &node->info : &unplaced;
            if (!in.text(&reply->text) || !in.author(&reply->author) ||
                !in.datetime(&reply->datetime)) {
                deallocTreeNode(node);
                return false;
            }
            if (node == nullptr)
                return in.refuseMemory();
            reply->id = id;
            reply->parentId = parentId;
            node->left = nullptr;
            node->right = nullptr;
            tweet->replyCounter = id;
            if (parent == nullptr) {
                if (lastTop == nullptr) {
                    ListBalasanData.buffer[t] = node;
                } else {
                    lastTop->right = node;
                }
                lastTop = node;
            } else {
                if (parent->lastChild == nullptr) {
                    parent->node->left = node;
                } else {
                    parent->lastChild->right = node;
                }
                parent->lastChild = node;
            }
            index.add(id, node);
            if (id > maxId)
                maxId = id;
        }
        // Deleted replies are not stored; the largest stored id keeps new ids from repeating any.
        tweet->replyCounter = maxId;
    }
    return in.finish();
}
