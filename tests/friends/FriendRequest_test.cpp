// The friend request queue: priority order, arrival order among equals, the full queue and the
// wrap-around of the circular buffer.
#include "friends/FriendRequest.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.hpp"

namespace {

using Entry = std::pair<int, std::string>;  // priority, sender name

const std::string kPenuh = "Loh loh loh kok pq nya full ya...? Coba configsnya dicek lagi :)\n";

// r and sender are reused for each call, so the queue has to keep its own copy of a request, and
// pop must take the priority and name out of r before the next call overwrites it.
struct QueueFixture {
    std::unique_ptr<FriendReqQueue> q = std::make_unique<FriendReqQueue>();
    std::unique_ptr<Request> r = std::make_unique<Request>();
    std::unique_ptr<Pengguna> sender = std::make_unique<Pengguna>();

    QueueFixture() { MakeEmptyFriendReq(q.get()); }

    void push(int prioritas, const std::string& nama) {
        sender->nama = W(nama);
        newRequest(r.get(), prioritas, *sender);
        enqueueFriendReq(q.get(), *r);
    }
    Entry pop() {
        dequeueFriendReq(q.get(), r.get());
        return {r->prioritas, S(r->pengguna.nama)};
    }
    std::vector<Entry> drain() {
        std::vector<Entry> out;
        while (!isEmptyFriendReq(q.get())) out.push_back(pop());
        return out;
    }
};

// The order a priority queue that keeps arrival order among equals must give.
std::vector<Entry> servingOrder(std::vector<Entry> arrivals) {
    // The sort must be stable and compare priorities alone: a plain sort could swap two requests
    // of equal priority, and arrival order would be lost.
    std::stable_sort(arrivals.begin(), arrivals.end(),
                     [](const Entry& a, const Entry& b) { return a.first > b.first; });
    return arrivals;
}

TEST(FriendReqQueue, EmptyAfterTheLastRequestLeaves) {
    QueueFixture f;
    EXPECT_TRUE(isEmptyFriendReq(f.q.get()));
    EXPECT_FALSE(isFullFriendReq(f.q.get()));
    EXPECT_EQ(lengthFriendReq(f.q.get()), 0);
    f.push(4, "a");
    // A single request has head and tail on the same slot, so the length counts both ends.
    EXPECT_EQ(f.q->idxHead, 0);
    EXPECT_EQ(f.q->idxTail, 0);
    EXPECT_EQ(lengthFriendReq(f.q.get()), 1);
    EXPECT_EQ(f.pop(), Entry(4, "a"));
    EXPECT_TRUE(isEmptyFriendReq(f.q.get()));
    // An empty queue is marked by -1 in both indexes; without that mark it could not be told from
    // a queue of one.
    EXPECT_EQ(f.q->idxHead, -1);
    EXPECT_EQ(f.q->idxTail, -1);
}

// The sender names tell requests of equal priority apart, so a swap among them fails the
// comparison.
TEST(FriendReqQueue, HigherPriorityFirstAndArrivalOrderAmongEquals) {
    struct Case {
        const char* name;
        std::vector<Entry> arrivals;
        std::vector<Entry> served;
    };
    const Case cases[] = {
        {"1 3 2", {{1, "a"}, {3, "b"}, {2, "c"}}, {{3, "b"}, {2, "c"}, {1, "a"}}},
        {"a new 3 behind the earlier 3, ahead of the 1",
         {{5, "a"}, {3, "b"}, {1, "c"}, {3, "d"}},
         {{5, "a"}, {3, "b"}, {3, "d"}, {1, "c"}}},
        {"equal priorities keep arrival order",
         {{3, "a"}, {3, "b"}, {3, "c"}},
         {{3, "a"}, {3, "b"}, {3, "c"}}},
        {"highest becomes the head",
         {{2, "a"}, {1, "b"}, {9, "c"}},
         {{9, "c"}, {2, "a"}, {1, "b"}}},
        {"lowest goes last", {{2, "a"}, {2, "b"}, {0, "c"}}, {{2, "a"}, {2, "b"}, {0, "c"}}},
        {"negative priorities", {{-1, "a"}, {0, "b"}, {-5, "c"}}, {{0, "b"}, {-1, "a"}, {-5, "c"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueueFixture f;
        for (const Entry& e : c.arrivals) f.push(e.first, e.second);
        EXPECT_EQ(lengthFriendReq(f.q.get()), static_cast<int>(c.arrivals.size()));
        EXPECT_EQ(f.drain(), c.served);
    }
}

TEST(FriendReqQueue, FullAtTwentyDropsTheTwentyFirst) {
    QueueFixture f;
    std::vector<Entry> arrivals;
    std::string out = runWithInput("", [&] {
        for (int k = 0; k < 20; k++) {
            // Gives 0, 3, 2, 1 over and over: five requests of each priority, with equals arriving
            // four apart, so both ordering rules are at work.
            arrivals.push_back({(k * 7) % 4, "s" + std::to_string(k)});
            f.push(arrivals.back().first, arrivals.back().second);
        }
    });
    EXPECT_EQ(out, "");
    EXPECT_TRUE(isFullFriendReq(f.q.get()));
    EXPECT_EQ(lengthFriendReq(f.q.get()), 20);

    // Priority 99 would go to the head if there were room, yet a full queue turns it away with the
    // message and keeps the twenty it holds.
    out = runWithInput("", [&] { f.push(99, "extra"); });
    EXPECT_EQ(out, kPenuh);
    EXPECT_EQ(lengthFriendReq(f.q.get()), 20);
    EXPECT_EQ(f.drain(), servingOrder(arrivals));
}

// A plain model: a new request goes behind every waiting one of higher or equal priority.
struct ModelQueue {
    std::vector<Entry> items;
    void push(const Entry& e) {
        // The comparison is strict, so equals are passed over: a new 3 in 5, 3, 1 goes in before
        // the 1.
        auto at = std::find_if(items.begin(), items.end(),
                               [&](const Entry& x) { return x.first < e.first; });
        items.insert(at, e);
    }
    Entry pop() {
        Entry e = items.front();
        items.erase(items.begin());
        return e;
    }
};

// Queue and model get the same pushes and pops, and their lengths are compared after each step, so
// a fault in the circular indexes shows where it happens.
TEST(FriendReqQueue, WrapAroundKeepsLengthAndOrder) {
    QueueFixture f;
    ModelQueue model;
    int serial = 0;
    auto push = [&](int prioritas) {
        // The serial number makes each name unique, so a popped entry can match only one push.
        Entry e{prioritas, "s" + std::to_string(serial++)};
        f.push(e.first, e.second);
        model.push(e);
        EXPECT_EQ(lengthFriendReq(f.q.get()), static_cast<int>(model.items.size()));
    };
    auto pop = [&] {
        EXPECT_EQ(f.pop(), model.pop());
        EXPECT_EQ(lengthFriendReq(f.q.get()), static_cast<int>(model.items.size()));
    };
    // Falling priorities from 20 to 1 put each request at the tail, filling slots 0 to 19 in
    // order.
    for (int k = 0; k < 20; k++) push(20 - k);
    // Serve seven, then refill: the tail runs past slot 19 into the freed slots.
    for (int k = 0; k < 7; k++) pop();
    // Priorities 13 down to 1 are still waiting. The 15 must go ahead of them all, each 13 behind
    // its equal, and the 0 last, so requests are moved across the end of the buffer.
    for (int p : {15, 3, 1, 13, 9, 0, 13}) push(p);
    EXPECT_EQ(f.q->idxHead, 7);
    // Twenty requests from slot 7 on end at (7 + 19) % 20 = 6, just behind the head; the queue is
    // full although the tail index is the lower one.
    EXPECT_EQ(f.q->idxTail, 6);
    EXPECT_TRUE(isFullFriendReq(f.q.get()));
    // Several times round the buffer, with equal and mixed priorities.
    for (int round = 0; round < 5; round++) {
        // As many are pushed as were served, from 9 in the first round to 13 in the last, so each
        // round starts and ends with a full queue.
        for (int k = 0; k < 9 + round; k++) pop();
        for (int k = 0; k < 9 + round; k++) push((k * 5 + round) % 4);
    }
    while (!model.items.empty()) pop();
    EXPECT_TRUE(isEmptyFriendReq(f.q.get()));
}

}  // namespace
