/*
 * Checks that NotificationCenter calls observers in the order they were added, tells them apart by
 * target address plus name, and behaves predictably when call-backs change the registry during a
 * post. Each call-back appends to a Calls list, which is compared whole. The simple cases have a
 * test each; the changes during a post form a table that one test runs, posting twice per case.
 * The rule they pin down is that a post reaches the observers registered when it began, less those
 * removed before their turn, while additions and replacements wait for a later post.
 */
#include "engine/store/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::NotificationCenter;
using Calls = std::vector<std::string>;

TEST(NotificationCenter, DeliversToObserversOfTheNameInOrderWithTheObject)
{
    NotificationCenter centre;
    // Only the addresses matter, as target identities; the values are never read.
    int a = 0, b = 0;
    Calls calls;
    void* seen = nullptr;
    centre.addObserver(&a, "coins", [&](void* o) {
        calls.push_back("a");
        seen = o;
    });
    centre.addObserver(&b, "coins", [&](void*) { calls.push_back("b"); });
    centre.addObserver(&b, "other", [&](void*) { calls.push_back("other"); });

    int payload = 7;
    centre.postNotification("coins", &payload);
    EXPECT_EQ(calls, (Calls{"a", "b"}));
    EXPECT_EQ(seen, &payload);

    centre.postNotification("nobody listens");
    // Without an object the call-back receives null. As seen still held &payload, the null also
    // proves that the call-back ran again.
    centre.postNotification("coins");
    EXPECT_EQ(seen, nullptr);
}

TEST(NotificationCenter, RemovesOneObserverOrAllOfATarget)
{
    NotificationCenter centre;
    int a = 0, b = 0;
    Calls calls;
    centre.addObserver(&a, "x", [&](void*) { calls.push_back("a.x"); });
    centre.addObserver(&a, "y", [&](void*) { calls.push_back("a.y"); });
    centre.addObserver(&b, "x", [&](void*) { calls.push_back("b.x"); });

    // Takes away one pair of target and name; a's "y" observer stays and is called below.
    centre.removeObserver(&a, "x");
    centre.removeObserver(&a, "never added"); // harmless
    centre.postNotification("x");
    centre.postNotification("y");
    EXPECT_EQ(calls, (Calls{"b.x", "a.y"}));

    calls.clear();
    centre.removeAllObservers(&a);
    centre.postNotification("x");
    centre.postNotification("y");
    EXPECT_EQ(calls, (Calls{"b.x"}));
    // Without a name the count covers the whole registry, where only b's "x" is left.
    EXPECT_EQ(centre.observerCount(), 1u);
}

TEST(NotificationCenter, AddingTheSameTargetAndNameAgainReplacesTheCallBack)
{
    NotificationCenter centre;
    int a = 0;
    Calls calls;
    centre.addObserver(&a, "x", [&](void*) { calls.push_back("old"); });
    centre.addObserver(&a, "x", [&](void*) { calls.push_back("new"); });
    centre.postNotification("x");
    EXPECT_EQ(calls, (Calls{"new"}));
    // The count shows that the old entry was replaced, not merely silenced.
    EXPECT_EQ(centre.observerCount("x"), 1u);
}

// Changes made by a call-back while "n" is being posted. Each case registers its
// observers, then "n" is posted twice; the calls of each post are compared.
struct DuringPostCase {
    const char* name;
    // A plain function pointer, so the set-up lambdas cannot capture; they get the centre and the
    // list as arguments, and the observers they add capture those by reference.
    void (*setup)(NotificationCenter&, Calls&);
    Calls firstPost;
    // Shows the registry the first post left behind, since the list is cleared between the two.
    Calls secondPost;
};

// Targets at namespace scope, which the captureless set-up lambdas can name directly.
int A, B, C;

const DuringPostCase kDuringPost[] = {
    {"observer removes itself",
     [](NotificationCenter& c, Calls& calls) {
         c.addObserver(&A, "n", [&c, &calls](void*) {
             calls.push_back("a");
             c.removeObserver(&A, "n");
             calls.push_back("a still running"); // its own function survives the removal
         });
         c.addObserver(&B, "n", [&calls](void*) { calls.push_back("b"); });
     },
     {"a", "a still running", "b"},
     {"b"}},
    {"removed before its turn is not called",
     [](NotificationCenter& c, Calls& calls) {
         // B was registered when the post began and is still skipped, so a removal has to be
         // noticed at each turn and not just at the start.
         c.addObserver(&A, "n", [&c, &calls](void*) {
             calls.push_back("a");
             c.removeObserver(&B, "n");
         });
         c.addObserver(&B, "n", [&calls](void*) { calls.push_back("b"); });
     },
     {"a"},
     {"a"}},
    {"removing one already called changes nothing for this post",
     [](NotificationCenter& c, Calls& calls) {
         c.addObserver(&A, "n", [&calls](void*) { calls.push_back("a"); });
         c.addObserver(&B, "n", [&c, &calls](void*) {
             calls.push_back("b");
             c.removeObserver(&A, "n");
         });
     },
     {"a", "b"},
     {"b"}},
    {"all of a target removed mid-post, on every name",
     [](NotificationCenter& c, Calls& calls) {
         // The nested post of "m" finds nobody because B lost that name too; a leftover entry
         // would add "b.m" to the expected calls.
         c.addObserver(&A, "n", [&c, &calls](void*) {
             calls.push_back("a");
             c.removeAllObservers(&B);
             c.postNotification("m");
         });
         c.addObserver(&B, "n", [&calls](void*) { calls.push_back("b"); });
         c.addObserver(&B, "m", [&calls](void*) { calls.push_back("b.m"); });
     },
     {"a"},
     {"a"}},
    {"added during the post is called from the next post on",
     [](NotificationCenter& c, Calls& calls) {
         // The flag is part of the closure's own state, hence mutable. It stops the second post
         // from registering C again, so C's first call there comes from the earlier registration.
         c.addObserver(&A, "n", [&c, &calls, added = false](void*) mutable {
             calls.push_back("a");
             if (!added) c.addObserver(&C, "n", [&calls](void*) { calls.push_back("c"); });
             added = true;
         });
     },
     {"a"},
     {"a", "c"}},
    {"replacing itself mid-post takes effect on the next post",
     [](NotificationCenter& c, Calls& calls) {
         // In the first post neither the new function nor a second run of the old one may appear.
         c.addObserver(&A, "n", [&c, &calls](void*) {
             calls.push_back("old");
             c.addObserver(&A, "n", [&calls](void*) { calls.push_back("new"); });
         });
     },
     {"old"},
     {"new"}},
    {"a nested post of the same name sees the registry of that moment",
     [](NotificationCenter& c, Calls& calls) {
         // A removes itself before posting again; otherwise the nested post would call it once
         // more, without end.
         c.addObserver(&A, "n", [&c, &calls](void*) {
             calls.push_back("a");
             c.removeObserver(&A, "n");
             c.postNotification("n");
         });
         c.addObserver(&B, "n", [&calls](void*) { calls.push_back("b"); });
     },
     {"a", "b", "b"}, // the nested post reaches b, then the outer post does
     {"b"}},
    {"last observer removes everything: the post ends cleanly",
     [](NotificationCenter& c, Calls& calls) {
         // The registry becomes empty while the post is still under way, so the loop must neither
         // reach B nor trip over the missing entries.
         c.addObserver(&A, "n", [&c, &calls](void*) {
             calls.push_back("a");
             c.removeAllObservers(&A);
             c.removeAllObservers(&B);
         });
         c.addObserver(&B, "n", [&calls](void*) { calls.push_back("b"); });
     },
     {"a"},
     {}},
};

TEST(NotificationCenter, ChangesDuringAPostFollowTheSnapshotRule)
{
    for (const auto& tc : kDuringPost) {
        SCOPED_TRACE(tc.name);
        // A fresh centre for each case, because the cases share the targets A, B and C and
        // leftover observers would leak into the next one.
        NotificationCenter centre;
        Calls calls;
        tc.setup(centre, calls);
        centre.postNotification("n");
        EXPECT_EQ(calls, tc.firstPost);
        calls.clear();
        centre.postNotification("n");
        EXPECT_EQ(calls, tc.secondPost);
    }
}

} // namespace
