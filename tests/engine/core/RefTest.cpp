/*
 * Checks reference counting and the autorelease pools. A new object starts with one reference,
 * autorelease() hands that reference to the innermost pool, and draining the pool gives it up.
 * RefPtr holds a reference of its own, so an object lives until both are gone. The tests see this
 * through counters raised in destructors.
 */
#include "core/Ref.h"
#include "core/RefPtr.h"

#include <gtest/gtest.h>

namespace stage {
namespace {

// The counter belongs to the test and must outlive the object. That is why the tests declare it
// before the pool, which may still destroy objects when it goes out of scope.
struct Tracked : Ref {
    explicit Tracked(int* deaths) : deaths(deaths) {}
    ~Tracked() override { ++*deaths; }
    int* deaths;
};

TEST(RefTest, AutoreleasedObjectLivesUntilThePoolDrains)
{
    int deaths = 0;
    AutoreleasePool pool;
    auto* object = new Tracked(&deaths);
    object->autorelease();
    EXPECT_TRUE(pool.contains(object));
    EXPECT_EQ(deaths, 0);
    pool.drain();
    EXPECT_EQ(deaths, 1);
}

TEST(RefTest, RetainedObjectSurvivesTheDrain)
{
    int deaths = 0;
    AutoreleasePool pool;
    // The RefPtr adds a second reference; the drain takes the pool's and leaves a count of 1.
    RefPtr<Tracked> kept = makeAutoreleased<Tracked>(&deaths);
    pool.drain();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST(RefTest, ObjectsAutoreleasedWhileDrainingWaitForTheNextDrain)
{
    int deaths = 0;
    struct Chain : Ref {
        Chain(int* deaths, Ref* next) : deaths(deaths), next(next) {}
        ~Chain() override
        {
            ++*deaths;
            if (next)
                next->autorelease();  // hand the last reference back to the pool
        }
        int* deaths;
        Ref* next;
    };
    AutoreleasePool pool;
    // The tail is not put into the pool here. Its first reference is given up by the Chain
    // destructor, in the middle of the first drain, so that drain must not pick it up or loop
    // until the pool is empty.
    auto* tail = new Tracked(&deaths);
    (new Chain(&deaths, tail))->autorelease();
    pool.drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(pool.contains(tail));
    pool.drain();
    EXPECT_EQ(deaths, 2);
}

TEST(RefTest, InnermostPoolReceivesObjects)
{
    int deaths = 0;
    AutoreleasePool outer;
    {
        AutoreleasePool inner;
        (new Tracked(&deaths))->autorelease();
        EXPECT_EQ(outer.size(), 0u);
    }
    EXPECT_EQ(deaths, 1);  // the inner pool drained when it ended
}

TEST(RefTest, RefPtrCopiesMovesAndSelfAssignment)
{
    int deaths = 0;
    RefPtr<Tracked> a(new Tracked(&deaths));
    // Without this the reference from new would stay behind and the object would never be freed.
    a->release();  // RefPtr now holds the only reference
    RefPtr<Tracked> b = a;
    EXPECT_EQ(a->getReferenceCount(), 2u);
    // A move passes the reference on, so the count stays at 2 and the source is empty.
    RefPtr<Tracked> c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(c->getReferenceCount(), 2u);
    // Assigning to itself must leave the count as it was.
    c = c;
    EXPECT_EQ(c->getReferenceCount(), 2u);
    a.reset();
    c.reset();
    EXPECT_EQ(deaths, 1);
}

TEST(RefTest, FailedInitGivesNullAndFreesTheObject)
{
    // A local struct cannot use the function's ordinary variables, so the counter has to be
    // static.
    static int deaths = 0;
    struct Failing : Ref {
        bool init() { return false; }
        ~Failing() override { ++deaths; }
    };
    // No pool exists in this test, so the object must be freed at once when init() fails.
    EXPECT_EQ(makeAutoreleased<Failing>(), nullptr);
    EXPECT_EQ(deaths, 1);
}

}  // namespace
}  // namespace stage
