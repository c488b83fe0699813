/*
 * Tests a single thread as a linked list whose element 0 is the main tweet and whose later
 * elements are continuations: building, inserting, deleting, displaying, and reading a
 * continuation from input. It also covers the checks that a tweet exists and belongs to the
 * logged-in user. Functions that may replace the first element take the list's address, while
 * those that only walk it take its value. Each test frees the lists it builds.
 */
#include "threads/utas.hpp"

#include <pthread.h>

#include <string>
#include <vector>

#include "state/globalvar.hpp"
#include "support/test_support.hpp"
#include "text/answers.hpp"
#include "text/wordoperations.hpp"
#include "tweets/listdinkicauan.hpp"

namespace {

// Only the minute varies, so at(7) prints as 05/03/2024 09:07:03 and differs from at(1).
DATETIME at(int minute) {
    DATETIME d;
    CreateDATETIME(&d, 5, 3, 2024, 9, minute, 3);
    return d;
}

KicauanUtas element(int idKicau, const std::string& text) {
    return createKicauanUtas(1, idKicau, W("alice"), at(7), W(text));
}

// A thread of the main tweet "main" and continuations "c1", "c2", ...
ListUtas makeThread(int continuations) {
    // The main tweet goes in first, since the later inserts append behind it. The caller has to
    // free the result.
    ListUtas l;
    CreateListUtas(&l);
    EXPECT_TRUE(insertFirstUtas(&l, element(7, "main")));
    for (int i = 1; i <= continuations; i++)
        EXPECT_TRUE(insertLastUtas(&l, element(-1, "c" + std::to_string(i))));
    return l;
}

std::vector<std::string> texts(ListUtas l) {
    std::vector<std::string> out;
    for (int i = 0; i < lengthListUtas(l); i++) out.push_back(S(getKicauanUtas(l, i).text));
    return out;
}

using Texts = std::vector<std::string>;

class UtasModel : public StateTest {};

TEST_F(UtasModel, CreateKicauanUtasKeepsEveryField) {
    KicauanUtas k = createKicauanUtas(3, 9, W("budi"), at(1), W("isi"));
    EXPECT_EQ(k.idUtas, 3);
    EXPECT_EQ(k.idKicau, 9);
    EXPECT_EQ(S(k.author), "budi");
    EXPECT_TRUE(DEQ(k.datetime, at(1)));
    EXPECT_EQ(S(k.text), "isi");
}

TEST_F(UtasModel, EmptyThread) {
    ListUtas l;
    CreateListUtas(&l);
    EXPECT_TRUE(isEmptyUtas(l));
    EXPECT_EQ(lengthListUtas(l), 0);
    EXPECT_FALSE(isIndexUtasValid(l, 0));
    EXPECT_FALSE(isIndexUtasValid(l, 1));
    // Appending to an empty thread makes the element its first one.
    EXPECT_TRUE(insertLastUtas(&l, element(7, "only")));
    EXPECT_EQ(texts(l), Texts({"only"}));
    freeListUtas(&l);
    // Freeing also resets the caller's variable to an empty thread, so it can be used again.
    EXPECT_TRUE(isEmptyUtas(l));
}

TEST_F(UtasModel, InsertAtOneShiftsTheRest) {
    ListUtas l = makeThread(2);
    ASSERT_TRUE(insertAtUtas(&l, 1, element(-1, "new")));
    EXPECT_EQ(texts(l), Texts({"main", "new", "c1", "c2"}));
    ASSERT_TRUE(insertAtUtas(&l, 4, element(-1, "end")));  // at the length: appended
    // Position 0 is accepted here and replaces the head of the list. Keeping the main tweet in
    // front is left to the callers.
    ASSERT_TRUE(insertAtUtas(&l, 0, element(-1, "front")));
    EXPECT_EQ(texts(l), Texts({"front", "main", "new", "c1", "c2", "end"}));
    freeListUtas(&l);
}

TEST_F(UtasModel, InsertAtPastTheEndOrNegativeChangesNothing) {
    ListUtas l = makeThread(2);
    // The length is 3, so position 3 would still append and 4 is the first one refused.
    EXPECT_FALSE(insertAtUtas(&l, 4, element(-1, "x")));
    EXPECT_FALSE(insertAtUtas(&l, -1, element(-1, "x")));
    EXPECT_EQ(texts(l), Texts({"main", "c1", "c2"}));
    freeListUtas(&l);
}

TEST_F(UtasModel, DeleteAtCopiesOutAndReleases) {
    ListUtas l = makeThread(2);
    KicauanUtas out;
    deleteAtUtas(&l, 2, &out);
    EXPECT_EQ(S(out.text), "c2");
    EXPECT_EQ(texts(l), Texts({"main", "c1"}));

    freeListUtas(&l);

    // The thread is rebuilt so that this removal hits the middle of the list, where the neighbours
    // must be joined; the one above took the last element.
    l = makeThread(3);
    deleteAtUtas(&l, 1, &out);
    EXPECT_EQ(S(out.text), "c1");
    EXPECT_EQ(texts(l), Texts({"main", "c2", "c3"}));

    // The main tweet and a missing position are not removed.
    out = element(0, "untouched");
    // out serves as a marker: had anything been deleted, its text would have been overwritten.
    // With length 3, only positions 1 and 2 can be removed.
    deleteAtUtas(&l, 0, &out);
    deleteAtUtas(&l, 3, &out);
    EXPECT_EQ(S(out.text), "untouched");
    EXPECT_EQ(texts(l), Texts({"main", "c2", "c3"}));
    freeListUtas(&l);
}

TEST_F(UtasModel, IndexValidOnlyForExistingContinuations) {
    ListUtas l = makeThread(2);
    const struct {
        // Position 0 is the main tweet, so it does not count as a continuation even though it
        // exists.
        int position;
        bool valid;
    } cases[] = {{-1, false}, {0, false}, {1, true}, {2, true}, {3, false}};
    for (const auto& c : cases) EXPECT_EQ(isIndexUtasValid(l, c.position), c.valid) << c.position;
    freeListUtas(&l);
}

TEST_F(UtasModel, DisplayShowsTweetIdThenIndentedPositions) {
    // The main tweet has id 7 while its thread id is 1, so the heading shows which of the two is
    // printed.
    ListUtas l = makeThread(2);
    std::string out = runWithInput("", [&] { displayListUtas(l); });
    EXPECT_EQ(out,
              "\n| ID = 7\n| alice\n| 05/03/2024 09:07:03\n| main\n"
              "\n   | INDEX = 1\n   | alice\n   | 05/03/2024 09:07:03\n   | c1\n"
              "\n   | INDEX = 2\n   | alice\n   | 05/03/2024 09:07:03\n   | c2\n");
    freeListUtas(&l);
}

TEST_F(UtasModel, TweetOwnershipTests) {
    addTestUser("alice");
    addTestUser("budi");
    loginAs("alice");
    Kicauan k;
    CreateKicauan(&k, 0, W("alice"), at(0), W("punya alice"));
    ASSERT_TRUE(insertLastKicau(&ListKicauanData, k));
    CreateKicauan(&k, 0, W("budi"), at(0), W("punya budi"));
    ASSERT_TRUE(insertLastKicau(&ListKicauanData, k));

    EXPECT_FALSE(IDKicauFound(0));
    EXPECT_TRUE(IDKicauFound(1));
    EXPECT_TRUE(IDKicauFound(2));
    EXPECT_FALSE(IDKicauFound(3));
    EXPECT_TRUE(isIDKicauValid(1));
    // Tweet 2 exists but belongs to budi: isIDKicauValid also asks for the logged-in user's
    // ownership, which IDKicauFound does not.
    EXPECT_FALSE(isIDKicauValid(2));
    EXPECT_FALSE(isIDKicauValid(3));
}

TEST_F(UtasModel, SambungReadsOneContinuationStampedNow) {
    addTestUser("alice");
    loginAs("alice");
    ListUtas l = makeThread(1);
    // The newline before the answer is dropped, but the spaces around the words are kept. The list
    // can be passed by value because position 0 is refused, so its head does not change.
    std::string out =
        runWithInput("\n  dua kata ;", [&] { EXPECT_TRUE(sambungKicauanUtas(1, 1, l)); });
    EXPECT_EQ(out, "\nMasukkan kicauan: \n");
    KicauanUtas k = getKicauanUtas(l, 1);
    EXPECT_EQ(S(k.text), "  dua kata ");
    EXPECT_EQ(k.idKicau, -1);
    EXPECT_EQ(k.idUtas, 1);
    EXPECT_EQ(S(k.author), "alice");
    // The new element takes the current time, not the fixed date of the elements around it.
    EXPECT_FALSE(DEQ(k.datetime, at(7)));
    EXPECT_EQ(texts(l), Texts({"main", "  dua kata ", "c1"}));

    // Continuations are not tested for blanks; an answer of only ';' is the empty text.
    runWithInput("   ;;", [&] {
        // The length is 3 here, so position 3 appends; that makes it 4, so position 4 appends
        // again.
        EXPECT_TRUE(sambungKicauanUtas(1, 3, l));
        EXPECT_TRUE(sambungKicauanUtas(1, 4, l));
    });
    EXPECT_EQ(texts(l), Texts({"main", "  dua kata ", "c1", "   ", ""}));

    // A position outside the thread reads nothing.
    out = runWithInput("tidak dibaca;", [&] {
        EXPECT_FALSE(sambungKicauanUtas(1, 0, l));
        // Five elements are stored by now, so 5 would append and 6 is the first position refused.
        EXPECT_FALSE(sambungKicauanUtas(1, 6, l));
        EXPECT_EQ(S(readAnswerSentence()), "tidak dibaca");
    });
    EXPECT_EQ(out, "");
    freeListUtas(&l);
}

// Walks over a long thread run on a small stack: none of them recurses.
TEST_F(UtasModel, WalksOverALongThreadAreIterative) {
    constexpr int kLength = 50000;
    ListUtas l;
    CreateListUtas(&l);
    // Inserting at the front avoids a walk to the end for each of the 50000 elements.
    for (int i = 0; i < kLength; i++) ASSERT_TRUE(insertFirstUtas(&l, element(-1, "x")));

    // Carries the list into the worker and the results back. The starting values are the opposite
    // of what is expected, so a walk that did not run would fail the checks.
    struct Job {
        ListUtas l;
        int length;
        bool valid;
        bool pastEnd;
    } job{l, 0, false, true};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 64 KiB for 50000 elements is about 1.3 bytes each, so one call frame per element would
    // overflow the stack.
    pthread_attr_setstacksize(&attr, 64 * 1024);
    pthread_t worker;
    // A lambda without captures converts to the plain function pointer that pthread_create takes;
    // everything else has to pass through arg.
    auto walk = [](void* arg) -> void* {
        Job* j = static_cast<Job*>(arg);
        j->length = lengthListUtas(j->l);
        j->valid = isIndexUtasValid(j->l, kLength - 1);
        j->pastEnd = isIndexUtasValid(j->l, kLength);
        KicauanUtas out;
        // Removing the last element forces a walk over the whole list.
        deleteAtUtas(&j->l, kLength - 1, &out);
        freeListUtas(&j->l);
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&worker, &attr, walk, &job), 0);
    // Must come before job is read or goes out of scope, since the worker writes to it. After this
    // the outer l points to freed elements; only job.l was reset.
    pthread_join(worker, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(job.length, kLength);
    EXPECT_TRUE(job.valid);
    EXPECT_FALSE(job.pastEnd);
    EXPECT_TRUE(isEmptyUtas(job.l));
}

}  // namespace
