// The reply tree: shape after inserts and deletions, search order, printing with masking, and
// walks that do not grow the call stack with the size of the tree.
#include "replies/treebalasan.hpp"

#include <pthread.h>

#include <string>
#include <vector>

#include "replies/ADT_Balasan.hpp"
#include "state/globalvar.hpp"
#include "support/test_support.hpp"
#include "text/visibletext.hpp"

namespace {

// The single-digit day, month, hour, minute and second show the zero padding when printed:
// 05/03/2024 09:07:03. The ids are set by hand and no tweet's counter is involved, so a test can
// also repeat one.
Balasan reply(int id, int parentId, const std::string& author = "alice",
              const std::string& text = "isi") {
    Balasan b;
    b.id = id;
    b.parentId = parentId;
    b.author = W(author);
    CreateDATETIME(&b.datetime, 5, 3, 2024, 9, 7, 3);
    b.text = W(text);
    return b;
}

// A walk of the test's own, so that the shape is not judged by the code under test. right is
// pushed before left and so popped after it: in the sample, node 1 pushes 4 and then 2, and the
// order becomes 1, 2, 7, 3, 5, 4, 6.
std::vector<int> preOrderIds(Tree t) {
    std::vector<int> ids;
    std::vector<Tree> pending;
    if (t != nullptr)
        pending.push_back(t);
    while (!pending.empty()) {
        Tree n = pending.back();
        pending.pop_back();
        ids.push_back(n->info.id);
        if (n->right != nullptr)
            pending.push_back(n->right);
        if (n->left != nullptr)
            pending.push_back(n->left);
    }
    return ids;
}

class TreeBalasanTest : public StateTest {
  protected:
    // The tree belongs to the fixture and not to the global reply list. It starts as null, which
    // the first insert needs in order to make its node the root.
    Tree root = nullptr;
    void SetUp() override {
        StateTest::SetUp();
        addTestUser("alice");
        // Printing depends on who is logged in, and the expected masks are written for alice as
        // the viewer.
        loginAs("alice");
    }
    void TearDown() override {
        freeTree(&root);
        StateTest::TearDown();
    }
    // Top level 1, 4, 6; replies 2, 3, 5 answer 1, and 7 answers 2.
    void buildSample() {
        ASSERT_TRUE(insertSiblingLast(&root, reply(1, -1)));
        // This copy of the pointer stays good while the sample grows, since later siblings are
        // linked behind node 1 and do not replace it.
        Tree r1 = root;
        ASSERT_TRUE(insertChild(&r1, reply(2, 1)));
        ASSERT_TRUE(insertChild(&r1, reply(3, 1)));
        ASSERT_TRUE(insertSiblingLast(&root, reply(4, -1)));
        // Reply 5 arrives after the top-level reply 4 but must still join the answers of 1, so the
        // two levels are shown to grow apart from each other.
        ASSERT_TRUE(insertChild(&r1, reply(5, 1)));
        ASSERT_TRUE(insertSiblingLast(&root, reply(6, -1)));
        Tree r2 = searchTree(root, 2);
        ASSERT_TRUE(insertChild(&r2, reply(7, 2)));
    }
};

TEST_F(TreeBalasanTest, EmptyTreePrintsNothingAndCountsZero) {
    EXPECT_TRUE(isTreeEmpty(root));
    EXPECT_EQ(countNodes(root), 0);
    EXPECT_EQ(searchTree(root, 1), nullptr);
    EXPECT_EQ(runWithInput("", [&] { printTree(root, 0); }), "");
}

TEST_F(TreeBalasanTest, InsertsAppendInOrderOfArrival) {
    buildSample();
    // 7 stands before 3 because it lies beneath 2, and 5 before 4 because it lies beneath 1,
    // whatever their order of arrival.
    EXPECT_EQ(preOrderIds(root), (std::vector<int>{1, 2, 7, 3, 5, 4, 6}));
    EXPECT_EQ(countNodes(root), 7);
    EXPECT_EQ(searchTree(root, 7)->info.parentId, 2);
    EXPECT_EQ(searchTree(root, 8), nullptr);
}

TEST_F(TreeBalasanTest, ShapePredicates) {
    Tree leaf = newTreeNode(reply(1, -1));
    Tree unerLeft = NewTree(leaf, nullptr, reply(2, -1));
    Tree unerRight = NewTree(nullptr, unerLeft, reply(3, -1));
    // The finished tree has 4 at the root, 3 on its left and 5 on its right; 2 hangs to the right
    // of 3 and 1 to the left of 2. With all five nodes linked under root, TearDown releases them
    // together.
    CreateTree(&root, unerRight, newTreeNode(reply(5, -1)), reply(4, -1));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(countNodes(root), 5);
    EXPECT_TRUE(isOneElmtTree(leaf));
    EXPECT_TRUE(isUnerLeft(unerLeft));
    EXPECT_TRUE(isUnerRight(unerRight));
    EXPECT_TRUE(isBinary(root));
    EXPECT_FALSE(isOneElmtTree(unerLeft) || isUnerLeft(unerRight) || isUnerRight(root) ||
                 isBinary(leaf));
    // A null tree has none of the four shapes, so the predicates have to test for null before they
    // look at the links.
    EXPECT_FALSE(isOneElmtTree(nullptr) || isUnerLeft(nullptr) || isUnerRight(nullptr) ||
                 isBinary(nullptr));
}

TEST_F(TreeBalasanTest, SearchBeforeFindsTheLinkingNode) {
    buildSample();
    struct Case {
        int id;
        int found;  // 0: none
        int prec;   // 0: none
    } cases[] = {{1, 1, 0}, {2, 2, 1}, {3, 3, 2}, {7, 7, 2}, {4, 4, 1}, {6, 6, 4}};
    for (const Case& c : cases) {
        Tree prec = nullptr, found = nullptr;
        // prec is the node whose link leads to the one found: the parent for a first child, the
        // previous sibling otherwise. Reply 3 answers 1 but is reached from 2, so its prec is 2;
        // the root has none.
        searchBeforeTree(root, c.id, &prec, &found);
        ASSERT_NE(found, nullptr) << c.id;
        EXPECT_EQ(found->info.id, c.found);
        EXPECT_EQ(prec == nullptr ? 0 : prec->info.id, c.prec) << c.id;
    }
    // A miss in a non-empty tree leaves the outputs alone; an empty tree clears them.
    Tree marker = root;
    // A value other than null is needed here, so that outputs left alone can be told from outputs
    // that were cleared.
    Tree prec = marker, found = marker;
    searchBeforeTree(root, 99, &prec, &found);
    EXPECT_EQ(prec, marker);
    EXPECT_EQ(found, marker);
    searchBeforeTree(nullptr, 1, &prec, &found);
    EXPECT_EQ(prec, nullptr);
    EXPECT_EQ(found, nullptr);
}

TEST_F(TreeBalasanTest, SearchTakesTheFirstMatchInPreOrder) {
    // Only a damaged file repeats an id; the reply below wins over the later sibling.
    ASSERT_TRUE(insertSiblingLast(&root, reply(1, -1)));
    ASSERT_TRUE(insertSiblingLast(&root, reply(5, -1, "alice", "beside")));
    Tree r1 = root;
    // This reply is added last, so a search that went by age would return "beside". The branch
    // below 1 is searched before its sibling.
    ASSERT_TRUE(insertChild(&r1, reply(5, 1, "alice", "below")));
    EXPECT_EQ(S(searchTree(root, 5)->info.text), "below");
}

TEST_F(TreeBalasanTest, DeletionsRelinkAndReleaseWhatIsBeneath) {
    struct Case {
        const char* what;
        int id;
        std::vector<int> after;
    } cases[] = {
        {"first top-level reply: its sibling becomes the root", 1, {4, 6}},
        {"first child: its sibling becomes the parent's first", 2, {1, 3, 5, 4, 6}},
        {"later child: previous sibling links to the next", 3, {1, 2, 7, 5, 4, 6}},
        {"last child", 5, {1, 2, 7, 3, 4, 6}},
        {"later top-level reply", 4, {1, 2, 7, 3, 5, 6}},
        {"leaf below a child", 7, {1, 2, 3, 5, 4, 6}},
        {"an id not in the tree changes nothing", 42, {1, 2, 7, 3, 5, 4, 6}},
    };
    for (const Case& c : cases) {
        // The cases start from the same sample. The slot must be null again after the release, or
        // buildSample would append to nodes that are gone.
        freeTree(&root);
        buildSample();
        deleteTree(&root, c.id);
        // Deleting 1 takes 2, 7, 3 and 5 with it and leaves 4 and 6, while deleting 4 joins 1
        // directly to 6.
        EXPECT_EQ(preOrderIds(root), c.after) << c.what;
        EXPECT_EQ(countNodes(root), static_cast<int>(c.after.size())) << c.what;
    }
}

TEST_F(TreeBalasanTest, DeletingTheOnlyTopLevelReplyEmptiesTheSlot) {
    ASSERT_TRUE(insertSiblingLast(&root, reply(1, -1)));
    Tree r1 = root;
    ASSERT_TRUE(insertChild(&r1, reply(2, 1)));
    Tree r2 = r1->left;
    ASSERT_TRUE(insertChild(&r2, reply(3, 2)));
    // The three replies form a single line downwards, and node 1 has no sibling to take its place,
    // so the root itself becomes null.
    deleteTree(&root, 1);
    EXPECT_EQ(root, nullptr);
    // Deleting from an empty tree must do nothing.
    deleteTree(&root, 1);
    EXPECT_EQ(root, nullptr);
}

TEST_F(TreeBalasanTest, CreateBalasanNumbersRepliesPerTweet) {
    Kicauan k;
    DATETIME d;
    CreateDATETIME(&d, 1, 1, 2024, 0, 0, 0);
    CreateKicauan(&k, 0, W("alice"), d, W("t"));
    // The counter of the tweet starts at 0 and is raised with each reply made, giving 1 and then
    // 2. Nothing is linked into a tree here, so the parent id is taken as given.
    Balasan a = CreateBalasan(&k, -1, W("bob"), d, W("x"));
    Balasan b = CreateBalasan(&k, 1, W("carol"), d, W("y"));
    EXPECT_EQ(a.id, 1);
    EXPECT_EQ(b.id, 2);
    EXPECT_EQ(b.parentId, 1);
    EXPECT_EQ(S(b.author), "carol");
    EXPECT_EQ(S(b.text), "y");
    EXPECT_EQ(k.replyCounter, 2);
}

TEST_F(TreeBalasanTest, PrintBalasanMasksPrivateNonFriends) {
    addTestUser("bob", 1);
    addTestUser("carol", 1);
    makeFriends("alice", "carol");
    struct Case {
        const char* author;
        const char* expected;
    } cases[] = {
        {"alice", "\n   | ID = 3\n   | alice\n   | 05/03/2024 09:07:03\n   | isi\n"},
        {"carol", "\n   | ID = 3\n   | carol\n   | 05/03/2024 09:07:03\n   | isi\n"},
        {"bob", "\n   | ID = 3\n   | PRIVAT\n   | PRIVAT\n   | PRIVAT\n"},
        // An author outside the user table is a stranger with a public account.
        {"ghost", "\n   | ID = 3\n   | ghost\n   | 05/03/2024 09:07:03\n   | isi\n"},
    };
    for (const Case& c : cases) {
        // The first argument is an indent of three blanks, put before all four lines of the block,
        // masked or not.
        EXPECT_EQ(runWithInput("", [&] { PrintBalasan(3, reply(3, -1, c.author)); }), c.expected)
            << c.author;
    }
    // Zero and negative indents print nothing, so the two blanks come from the last call alone.
    EXPECT_EQ(runWithInput("",
                           [] {
                               PrintIndentasi(0);
                               PrintIndentasi(-2);
                               PrintIndentasi(2);
                           }),
              "  ");
}

TEST_F(TreeBalasanTest, PrintTreeIndentsEachLevelByThree) {
    buildSample();
    std::string out = runWithInput("", [&] { printTree(root, 0); });
    std::string want;
    // Pairs of id and indent in the order of printing. The indent grows along left links and stays
    // the same along right ones: 7 is two levels down and gets 6, while 3 and 5 stay at 3.
    const std::pair<int, int> order[] = {{1, 0}, {2, 3}, {7, 6}, {3, 3}, {5, 3}, {4, 0}, {6, 0}};
    for (auto [id, indent] : order) {
        std::string pad(static_cast<size_t>(indent), ' ');
        want += "\n" + pad + "| ID = " + std::to_string(id) + "\n" + pad + "| alice\n" + pad +
                "| 05/03/2024 09:07:03\n" + pad + "| isi\n";
    }
    EXPECT_EQ(out, want);
}

// The masking of a whole tree is decided once, and must agree with the rule asked reply by reply;
// a block whose indent is longer than the printer's buffer still comes out whole.
TEST_F(TreeBalasanTest, PrintTreeMasksAsEachReplyWouldAndKeepsDeepBlocksWhole) {
    addTestUser("bob", 1);
    addTestUser("carol", 1);
    addTestUser("dave");
    makeFriends("alice", "carol");
    const char* authors[] = {"alice", "bob", "carol", "dave", "ghost"};
    const int depth = 3000;  // the deepest block is indented by 8,997 blanks
    Tree last = nullptr;
    std::string want;
    for (int id = 1; id <= depth; id++) {
        // The authors repeat every five replies: 1 is bob's, 2 carol's, 3 dave's, 4 ghost's and 5
        // alice's. Masked and shown blocks therefore alternate all the way down.
        std::string author = authors[id % 5];
        // Every seventh text holds an escape character, which must come out as the readable \x1B.
        // In reply 21, which is bob's, the mask covers it instead.
        std::string text = id % 7 == 0 ? "awas \x1b[2J" : "isi";
        if (last == nullptr) {
            ASSERT_TRUE(insertSiblingLast(&root, reply(id, -1, author, text)));
            last = root;
        } else {
            ASSERT_TRUE(insertChild(&last, reply(id, id - 1, author, text)));
            // The new node is the sole child of the one before, so left reaches it directly and no
            // search from the root is needed.
            last = last->left;
        }
        std::string pad(static_cast<size_t>(3 * (id - 1)), ' ');
        want += "\n" + pad + "| ID = " + std::to_string(id) + "\n";
        // carol is private too, but as alice's friend she is shown, and so are dave and the
        // unregistered ghost.
        if (author == "bob") {
            want += pad + "| PRIVAT\n" + pad + "| PRIVAT\n" + pad + "| PRIVAT\n";
        } else {
            std::string shown = id % 7 == 0 ? "awas \\x1B[2J" : "isi";
            want += pad + "| " + author + "\n" + pad + "| 05/03/2024 09:07:03\n" + pad + "| " +
                    shown + "\n";
        }
    }
    EXPECT_EQ(runWithInput("", [&] { printTree(root, 0); }), want);
}

// The printer copies plain stretches of a text whole; a control anywhere in it is still shown
// as the visible-text rule shows it.
TEST_F(TreeBalasanTest, ControlsAnywhereInATextAreShownByTheVisibleTextRule) {
    // Some of these are sequences of two bytes, which have to be recognised even where a piece of
    // copied text ends between them.
    const std::string controls[] = {"\x01", "\x08", "\x1b", "\x7f", "\xc2\x9b", "\xc2\xa0",
                                    "\t",   "\n",   "\r\n", "\r",   "\x1f"};
    for (const std::string& c : controls) {
        std::vector<std::string> texts;
        // Starting positions 0 to 39 move the control across the borders at 16 and 32. A two-byte
        // one at 15, for example, has its second byte at 16.
        for (size_t at = 0; at < 40; at++) texts.push_back(std::string(at, 'a') + c + "zz");
        // At the end of a full text, where the last pieces of sixteen no longer fit.
        texts.push_back(std::string(NMax - c.size(), 'b') + c);
        // The same full length, but with twelve plain bytes after the control, so it sits inside
        // the short remainder and not at its end.
        texts.push_back(std::string(NMax - 12 - c.size(), 'b') + c + std::string(12, 'b'));
        for (size_t at = 0; at < texts.size(); at++) {
            const std::string& text = texts[at];
            char shown[visibleTextCap(NMax)];
            // The expected text comes from the visible-text function itself, so the test holds the
            // printer to that rule without writing it out again.
            size_t n = appendVisibleText(shown, text.data(), text.size());
            std::string want =
                "\n| ID = 1\n| alice\n| 05/03/2024 09:07:03\n| " + std::string(shown, n) + "\n";
            Tree t = nullptr;
            ASSERT_TRUE(insertSiblingLast(&t, reply(1, -1, "alice", text)));
            EXPECT_EQ(runWithInput("", [&] { printTree(t, 0); }), want) << at;
            freeTree(&t);
        }
    }
}

// The walks must not recurse: on a 64 KB stack they handle 20,000 replies side by side and a
// chain of 2,000.
struct DeepWalk {
    // wide is linked through right alone and chain through left alone, so a walk that recursed
    // along either link would use up the stack. The worker thread fills in the fields and the test
    // reads them after joining it.
    Tree wide = nullptr;
    Tree chain = nullptr;
    int wideCount = 0, chainCount = 0;
    // Ids start at 1, so 0 can stand for nothing found.
    int wideFound = 0, chainFound = 0, chainPrec = 0;
    int wideAfter = 0, chainAfter = 0;
    bool siblingMovedUp = false;
};

// The results are stored and checked later by the test. The searches and prints come before the
// deletions, so they see both trees whole.
void* walkOnSmallStack(void* arg) {
    DeepWalk* w = static_cast<DeepWalk*>(arg);
    w->wideCount = countNodes(w->wide);
    w->chainCount = countNodes(w->chain);
    Tree t = searchTree(w->wide, 20000);
    w->wideFound = t == nullptr ? 0 : t->info.id;
    Tree prec = nullptr, found = nullptr;
    searchBeforeTree(w->chain, 2000, &prec, &found);
    w->chainFound = found == nullptr ? 0 : found->info.id;
    w->chainPrec = prec == nullptr ? 0 : prec->info.id;
    printTree(w->wide, 0);
    printTree(w->chain, 0);
    // The last sibling and then the root are removed: one needs a walk across the whole row, the
    // other moves reply 2 up into the slot.
    deleteTree(&w->wide, 20000);
    deleteTree(&w->wide, 1);
    // Read after the deletions, this is the root that is left and should be reply 2.
    Tree oldRoot = w->wide;
    w->wideAfter = countNodes(w->wide);
    // Everything beneath reply 2 goes with it, 1,999 nodes in all, so releasing a deep branch is
    // also done on the small stack.
    deleteTree(&w->chain, 2);
    w->chainAfter = countNodes(w->chain);
    w->siblingMovedUp = oldRoot != nullptr && oldRoot->info.id == 2;
    freeTree(&w->wide);
    freeTree(&w->chain);
    return nullptr;
}

TEST_F(TreeBalasanTest, WalksDoNotRecurse) {
    DeepWalk w;
    Tree tail = nullptr;
    for (int id = 1; id <= 20000; id++) {
        // Handing over the tail and not the root lets each insert find the end at once. From the
        // root, the last of them would pass 19,999 nodes. The first call needs the real slot,
        // which is still empty.
        ASSERT_TRUE(insertSiblingLast(tail == nullptr ? &w.wide : &tail, reply(id, -1)));
        tail = tail == nullptr ? w.wide : tail->right;
    }
    Tree last = nullptr;
    for (int id = 1; id <= 2000; id++) {
        if (last == nullptr) {
            ASSERT_TRUE(insertSiblingLast(&w.chain, reply(id, -1)));
            last = w.chain;
        } else {
            ASSERT_TRUE(insertChild(&last, reply(id, id - 1)));
            last = last->left;
        }
    }

    // The thread is started and joined inside the captured call, so all that it prints is in the
    // output.
    std::string out = runWithInput("", [&] {
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        // The size has to be set before the thread is created, and a system whose smallest
        // permitted stack is larger would refuse it here.
        ASSERT_EQ(pthread_attr_setstacksize(&attr, 64 * 1024), 0);
        pthread_t thread;
        ASSERT_EQ(pthread_create(&thread, &attr, walkOnSmallStack, &w), 0);
        pthread_join(thread, nullptr);
        pthread_attr_destroy(&attr);
    });

    EXPECT_EQ(w.wideCount, 20000);
    EXPECT_EQ(w.chainCount, 2000);
    EXPECT_EQ(w.wideFound, 20000);
    EXPECT_EQ(w.chainFound, 2000);
    EXPECT_EQ(w.chainPrec, 1999);
    EXPECT_EQ(w.wideAfter, 19998);
    EXPECT_TRUE(w.siblingMovedUp);
    EXPECT_EQ(w.chainAfter, 1);

    size_t blocks = 0;
    for (size_t at = out.find("| ID = "); at != std::string::npos; at = out.find("| ID = ", at + 1))
        blocks++;
    // Both trees were printed before anything was deleted: 20,000 blocks and 2,000.
    EXPECT_EQ(blocks, 22000u);
    // Reply 2000 lies 1,999 levels below the top, which makes an indent of 5,997 blanks.
    std::string deepest(3 * 1999, ' ');
    std::string tailBlock = "\n" + deepest + "| ID = 2000\n" + deepest + "| alice\n" + deepest +
                            "| 05/03/2024 09:07:03\n" + deepest + "| isi\n";
    // A shorter output would make the subtraction below wrap around and substr throw, so the
    // length is checked first.
    ASSERT_GE(out.size(), tailBlock.size());
    EXPECT_EQ(out.substr(out.size() - tailBlock.size()), tailBlock);
}

}  // namespace
