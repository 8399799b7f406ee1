// Sprite chains: pushing, unlinking and deleting with everything a sprite owns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "3DSpriteLib/3DSpriteLib.h"

namespace {

// Builds sprite chains and trees on the heap, runs the list and delete functions over them, then
// checks links, counts and array pointers. Blocks come from calloc, so links and flags start at
// zero, and plain free suits records that outlive a delete with flag 0. For deletes with flag 1,
// block addresses are gathered before the call, entered in a table that the replaced free counts
// against, and compared afterwards. The doomed sprite travels through a file-level pointer,
// because the release callback takes no arguments.
Sprite* loaded(uint32_t count = 4) {
    Sprite* s = static_cast<Sprite*>(calloc(1, sizeof(Sprite)));
    s->vertexCount = count;
    s->vertices = static_cast<Vector3*>(calloc(count, sizeof(Vector3)));
    s->baseVertices = static_cast<Vector3*>(calloc(count, sizeof(Vector3)));
    s->normals = static_cast<Vector3*>(calloc(count, sizeof(Vector3)));
    s->texCoords = static_cast<Vector3*>(calloc(count, sizeof(Vector3)));
    return s;
}

std::vector<Sprite*> chain(Sprite* head) {
    std::vector<Sprite*> out;
    for (Sprite* s = head; s; s = s->next) out.push_back(s);
    return out;
}

void expectNoArrays(const Sprite* s) {
    EXPECT_EQ(s->vertices, nullptr);
    EXPECT_EQ(s->baseVertices, nullptr);
    EXPECT_EQ(s->normals, nullptr);
    EXPECT_EQ(s->texCoords, nullptr);
}

TEST(AddSpriteToList, PushesAtTheFront) {
    Sprite a{}, b{};
    a.next = &b;  // whatever it held is replaced
    Sprite* head = nullptr;
    addSpriteToList(&head, &a);
    // A chain of one proves that the push overwrote a.next with null; had the old link survived,
    // the walk would also return b.
    EXPECT_EQ(chain(head), (std::vector<Sprite*>{&a}));
    addSpriteToList(&head, &b);
    EXPECT_EQ(chain(head), (std::vector<Sprite*>{&b, &a}));

    Sprite c{};
    addSpriteToList(nullptr, &c);  // no list, nothing to do
    EXPECT_EQ(c.next, nullptr);
}

TEST(RemoveSpriteFromList, FirstMiddleLastAbsentAndEmpty) {
    struct {
        const char* what;
        int remove;  // index into {a, b, c}, or 3 for a sprite outside the chain
        std::vector<int> left;
    } cases[] = {
        {"first", 0, {1, 2}},
        {"middle", 1, {0, 2}},
        {"last", 2, {0, 1}},
        {"absent", 3, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        // Each case needs fresh sprites, since a removal rewrites links. s[3] is never linked in,
        // which makes it the absent one.
        Sprite s[4] = {};
        s[0].next = &s[1];
        s[1].next = &s[2];
        Sprite* head = &s[0];
        removeSpriteFromList(&head, &s[c.remove]);
        std::vector<Sprite*> expected;
        for (int i : c.left) expected.push_back(&s[i]);
        EXPECT_EQ(chain(head), expected) << c.what;
        // Only the first and middle sprites have a successor to compare with. For index 3, &s[4]
        // would point past the array.
        if (c.remove < 2) {
            EXPECT_EQ(s[c.remove].next, &s[c.remove + 1]) << c.what << ": kept";
        }
    }

    Sprite lone{};
    Sprite* empty = nullptr;
    removeSpriteFromList(&empty, &lone);
    EXPECT_EQ(empty, nullptr);
}

TEST(DeleteSprite, WithoutFreeFlagKeepsTheRecordButNotItsArrays) {
    Sprite* s = loaded(12);
    s->spriteID = 1;
    s->colored = 1;
    deleteSprite(s, 0);
    expectNoArrays(s);
    EXPECT_EQ(s->vertexCount, 12u);
    EXPECT_EQ(s->spriteID, 1);
    EXPECT_EQ(s->colored, 1u);
    deleteSprite(s, 0);  // nothing left to release: harmless
    free(s);
}

TEST(DeleteSprite, FlagGoesDownToChildrenAndFrames) {
    Sprite* owner = loaded();
    Sprite* child1 = loaded();
    Sprite* child2 = loaded();
    Sprite* frame1 = loaded();
    Sprite* frame2 = loaded();
    child1->next = child2;
    frame1->next = frame2;
    frame1->nextFrame = frame2;
    owner->children = child1;
    owner->frames = frame1;
    // A second pointer to frame1, not a second owner: releasing through both frames and
    // currentFrame would free the same blocks twice.
    owner->currentFrame = frame1;
    owner->animated = 1;

    deleteSprite(owner, 0);
    expectNoArrays(owner);
    EXPECT_EQ(owner->animated, 0u);
    EXPECT_EQ(owner->children, nullptr);
    EXPECT_EQ(owner->frames, frame1);  // not cleared, though its frames are released
    for (Sprite* s : {child1, child2, frame1, frame2}) expectNoArrays(s);
    EXPECT_EQ(child1->next, child2);  // records stay, links untouched

    for (Sprite* s : {owner, child1, child2, frame1, frame2}) free(s);
}

// Every block of a tree, records and arrays, must be released exactly once. The sanitizer build
// checks this with its own allocator; elsewhere free is watched for the blocks of one test.
#if defined(__SANITIZE_ADDRESS__)
#define TARNEL_WATCH_FREE 0
#else
// The unnamed namespace is closed around the replacement, because a free defined inside it would
// have internal linkage and would not stand in for the library's.
#define TARNEL_WATCH_FREE 1
}  // namespace
// The C library's own entry point; calling free from within its replacement would recurse without
// end.
extern "C" void __libc_free(void*);
namespace {
constexpr int kWatched = 64;
void* watched[kWatched];
int timesFreed[kWatched];
}  // namespace
extern "C" void free(void* p) noexcept {
    // Unused slots hold null, so without this check a free(nullptr) would be counted on each of
    // them.
    if (p)
        for (int i = 0; i < kWatched; ++i)
            if (watched[i] == p) ++timesFreed[i];
    __libc_free(p);
}
namespace {
#endif

// The blocks of a sprite, records included.
void watch(std::vector<void*>& blocks, Sprite* s) {
    for (void* p : {static_cast<void*>(s), static_cast<void*>(s->vertices),
                    static_cast<void*>(s->baseVertices), static_cast<void*>(s->normals),
                    static_cast<void*>(s->texCoords)})
        blocks.push_back(p);
}

void expectEachFreedOnce(const std::vector<void*>& blocks, void (*release)()) {
#if TARNEL_WATCH_FREE
    // A larger set would write past both tables, so the assertion leaves this helper before
    // anything is entered or released.
    ASSERT_LE(blocks.size(), static_cast<size_t>(kWatched));
    for (size_t i = 0; i < blocks.size(); ++i) {
        watched[i] = blocks[i];
        timesFreed[i] = 0;
    }
    release();
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(timesFreed[i], 1) << "block " << i;
        // Emptying the slot matters because the allocator may hand the same address out again, and
        // that later free must not count here.
        watched[i] = nullptr;
    }
#else
    release();  // the sanitizer reports a leak, a double free or a read after free
    (void)blocks;
#endif
}

Sprite* tree;

TEST(DeleteSprite, FreeFlagReleasesTheWholeTree) {
    Sprite* owner = loaded();
    Sprite* child = loaded();
    child->children = loaded();
    child->next = loaded();
    owner->children = child;
    owner->animated = 1;
    owner->frames = loaded();
    owner->frames->next = loaded(1);
    owner->currentFrame = owner->frames;
    std::vector<void*> blocks;
    // Six sprites with five blocks each give 30 entries, within the table's 64. The pointers have
    // to be read now, as the records are gone after the delete.
    for (Sprite* s :
         {owner, child, child->children, child->next, owner->frames, owner->frames->next})
        watch(blocks, s);
    tree = owner;
    expectEachFreedOnce(blocks, [] { deleteSprite(tree, 1); });
}

TEST(DeleteSpriteList, DeletesEveryMemberAndToleratesAnEmptyChain) {
    Sprite* a = loaded();
    Sprite* b = loaded();
    Sprite* c = loaded();
    a->next = b;
    b->next = c;
    deleteSpriteList(a, 0);
    for (Sprite* s : {a, b, c}) expectNoArrays(s);
    EXPECT_EQ(a->next, b);  // an unlinked sprite keeps its own next
    for (Sprite* s : {a, b, c}) free(s);

    deleteSpriteList(nullptr, 1);
    Sprite* d = loaded();
    d->next = loaded();
    d->next->next = loaded();
    std::vector<void*> blocks;
    for (Sprite* s : chain(d)) watch(blocks, s);
    tree = d;
    expectEachFreedOnce(blocks, [] { deleteSpriteList(tree, 1); });
}

}  // namespace
