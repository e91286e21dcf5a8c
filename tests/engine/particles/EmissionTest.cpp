// Emission on the frame clock: seeded runs repeat, the rate and the duration hold to the frame,
// stopping, restarting and removing the finished system.

#include "ParticleTestSupport.h"

#include "core/Random.h"

namespace stage::particletest {
namespace {

// Many particles with variance in everything that moves them.
ValueMap busyEmitter()
{
    // Lives range from 0.5 to 1.5 s. In 45 frames 30 particles are emitted, fewer than the limit
    // of 50, so the limit doesn't shape the runs that are compared.
    return with(oneParticle(), {{"maxParticles", 50},
                                {"emissionRate", 40.0},
                                {"particleLifespan", 1.0},
                                {"particleLifespanVariance", 0.5},
                                {"angle", 90.0},
                                {"angleVariance", 60.0},
                                {"speed", 80.0},
                                {"speedVariance", 40.0},
                                {"gravityy", -30.0},
                                {"radialAcceleration", 5.0},
                                {"radialAccelVariance", 10.0},
                                {"sourcePositionVariancex", 20.0},
                                {"sourcePositionVariancey", 5.0}});
}

class EmissionTest : public ParticleTest {
protected:
    // The positions are taken before the system leaves the scene, and the removal keeps one run's
    // system out of the next. The stage's clock runs on between runs, so equal results can't
    // depend on when a run starts.
    std::vector<Vec2> runFor(RefPtr<ParticleSystem> system, int frames)
    {
        scene->addChild(system);
        stage->step(frames);
        std::vector<Vec2> positions = system->getParticlePositions();
        system->removeFromParent();
        return positions;
    }
};

TEST_F(EmissionTest, SameSeedGivesTheSameParticlesEveryRun)
{
    const std::vector<Vec2> first = runFor(makeSystem(busyEmitter(), 42), 45);
    const std::vector<Vec2> second = runFor(makeSystem(busyEmitter(), 42), 45);
    const std::vector<Vec2> otherSeed = runFor(makeSystem(busyEmitter(), 43), 45);

    // Two empty lists would compare equal, so the run must first prove that it emitted.
    ASSERT_GT(first.size(), 20u);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, otherSeed);
}

TEST_F(EmissionTest, WithoutASourceOfItsOwnTheSystemDrawsFromTheProcessWideRandom)
{
    auto unseeded = [&] {
        RefPtr<ParticleSystem> system = makeSystem(busyEmitter());
        // Clearing the system's own source makes it fall back on the process-wide one, which
        // stage::srand seeds.
        system->setRandom(nullptr);
        return system;
    };
    stage::srand(7);
    const std::vector<Vec2> first = runFor(unseeded(), 30);
    stage::srand(7);
    const std::vector<Vec2> second = runFor(unseeded(), 30);
    // No new seed here: this run carries on the sequence where the second left it, so it must
    // differ.
    const std::vector<Vec2> unseededAgain = runFor(unseeded(), 30);

    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(first, unseededAgain);
}

TEST_F(EmissionTest, EmitsAtItsRateFromTheFirstFrame)
{
    // 20 a second: one every third frame, the first in frame 3.
    RefPtr<ParticleSystem> system = addSystem(with(oneParticle(), {{"maxParticles", 100}, {"emissionRate", 20.0}}));
    // Every frame's count is kept, because a total after nine frames would hide a particle emitted
    // a frame early or late.
    std::vector<int> counts;
    for (int frame = 1; frame <= 9; ++frame) {
        stage->step();
        counts.push_back(system->getParticleCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3}));
}

TEST_F(EmissionTest, WithoutARateTheSystemKeepsItselfFull)
{
    // maxParticles / particleLifespan: 30 a second for 30 particles living 1 s.
    ValueMap dictionary = with(oneParticle(), {{"maxParticles", 30}, {"particleLifespan", 1.0}});
    // With the key gone, the rate has to be derived from the other two values.
    dictionary.erase("emissionRate");
    RefPtr<ParticleSystem> system = addSystem(dictionary);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 30.0f);

    stage->step(60);
    EXPECT_EQ(system->getParticleCount(), 30);
    // At 30 a second the thirtieth particle is born in frame 60 and dies in frame 120. By frame
    // 121 the whole first generation is gone, so these 30 are replacements.
    stage->step(61);
    EXPECT_EQ(system->getParticleCount(), 30);
}

TEST_F(EmissionTest, AFullSystemRefillsAtItsRateNotInABurst)
{
    // Ten particles of 0.5 s in the first frame, then six a second: when all ten die at once,
    // the time spent full is not owed to the emitter.
    RefPtr<ParticleSystem> system =
        addSystem(with(oneParticle(), {{"maxParticles", 10}, {"particleLifespan", 0.5}, {"emissionRate", 100000.0}}));
    stage->step();
    ASSERT_EQ(system->getParticleCount(), 10);
    // Six a second is one every ten frames: frames 31 to 40 add up to the first, 41 to 50 to the
    // second. Had frames 2 to 30 counted as well, nearly three would be owed and appear in a
    // burst.
    system->setEmissionRate(6);

    stage->step(30);
    EXPECT_EQ(system->getParticleCount(), 0) << "frame 31";
    stage->step(8);
    EXPECT_EQ(system->getParticleCount(), 0) << "frame 39";
    stage->step();
    EXPECT_EQ(system->getParticleCount(), 1) << "frame 40";
    stage->step(10);
    EXPECT_EQ(system->getParticleCount(), 2) << "frame 50";
}

struct FiniteCase {
    double duration, life, rate;
    int lastParticleFrame;  // the frame in which the system's last particle dies
};
// GoogleTest prints the parameter with this operator, so a failure names its case in words.
std::ostream& operator<<(std::ostream& out, const FiniteCase& c)
{
    return out << "duration " << c.duration << " s, life " << c.life << " s, " << c.rate << " a second";
}

// EmissionTest is already a test fixture, so only the parameter interface is added; deriving from
// TestWithParam would bring in the test base class twice.
class FiniteSystemTest : public EmissionTest, public ::testing::WithParamInterface<FiniteCase> {};

// A system emitting for d seconds whose last particle lives L seconds is gone in frame
// (d + L) × 60 + 1: it is removed in the frame after its last particle died.
TEST_P(FiniteSystemTest, StopsAfterItsDurationAndRemovesItselfAfterItsLastParticle)
{
    const FiniteCase c = GetParam();
    // The limit of 500 is far above the 5, 60 and 3 particles that the cases emit, so only the
    // duration ends the emission.
    RefPtr<ParticleSystem> system = addSystem(with(
        oneParticle(), {{"maxParticles", 500}, {"duration", c.duration}, {"particleLifespan", c.life}, {"emissionRate", c.rate}}));
    system->setAutoRemoveOnFinish(true);
    // Rounded, since a product such as 0.1 × 60 need not come out as an exact whole number and
    // truncation could lose a frame.
    const int emittingFrames = static_cast<int>(std::lround(c.duration * 60));

    // The system turns inactive within its last emitting frame: for 0.5 s it is active after frame
    // 29 and not after frame 30.
    stage->step(emittingFrames - 1);
    EXPECT_TRUE(system->isActive());
    stage->step();
    EXPECT_FALSE(system->isActive());
    int count = system->getParticleCount();
    // Runs up to the frame before the last death. The count may only fall, which shows that
    // nothing new is emitted, and must not reach zero early.
    for (int frame = emittingFrames + 1; frame < c.lastParticleFrame; ++frame) {
        stage->step();
        ASSERT_LE(system->getParticleCount(), count) << "emitted after the duration, frame " << frame;
        ASSERT_GE(system->getParticleCount(), 1) << "frame " << frame;
        count = system->getParticleCount();
    }
    // The last particle dies in this frame while the system is still in the scene; the next frame
    // removes it. The test's own reference keeps it alive for the final getParent call.
    stage->step();
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), scene.get());
    stage->step();
    EXPECT_EQ(system->getParent(), nullptr);
    // Ties the frame written in the table to the formula, e.g. (0.5 + 1.0) × 60 = 90.
    EXPECT_EQ(c.lastParticleFrame + 1, std::lround((c.duration + c.life) * 60) + 1);
}

// Each rate emits a particle in the very last emitting frame: every 6th frame up to 30, every
// frame up to 60, every 2nd up to 6. With a rate that missed that frame, the last particle would
// die sooner than the formula says.
INSTANTIATE_TEST_SUITE_P(Durations, FiniteSystemTest,
                         ::testing::Values(FiniteCase{0.5, 1.0, 10, 90}, FiniteCase{1.0, 0.25, 60, 75},
                                           FiniteCase{0.1, 2.0, 30, 126}));

TEST_F(EmissionTest, AFinishedSystemWithoutAutoRemoveStays)
{
    RefPtr<ParticleSystem> system =
        addSystem(with(oneParticle(), {{"duration", 0.1}, {"particleLifespan", 0.1}, {"emissionRate", 60.0}}));
    // Emission and the last life together take about 12 frames, so 60 leave ample time for a
    // removal that must not happen.
    stage->step(60);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), scene.get());
}

TEST_F(EmissionTest, StoppedSystemLetsLiveParticlesFinishAndAutoRemoveFollows)
{
    // An endless burst emitter: 20 particles in the first frame.
    RefPtr<ParticleSystem> system =
        addSystem(with(oneParticle(), {{"maxParticles", 20}, {"particleLifespan", 0.5}, {"emissionRate", 100000.0}}));
    stage->step();
    EXPECT_EQ(system->getParticleCount(), 20);

    system->stopSystem();
    // The flag is set after the stop and still takes effect, but not before the live particles are
    // done.
    system->setAutoRemoveOnFinish(true);
    // Born in frame 1 with 30 frames to live, the burst is whole in frame 30, gone in 31, and the
    // system is removed in 32.
    stage->step(29);
    EXPECT_EQ(system->getParticleCount(), 20);
    stage->step();
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), scene.get());
    stage->step();
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST_F(EmissionTest, ResetSystemDropsTheParticlesAndBurstsAgain)
{
    // Stopped at first, then one burst, as a landing effect plays.
    RefPtr<ParticleSystem> system = addSystem(with(
        oneParticle(), {{"maxParticles", 20}, {"duration", 0.1}, {"particleLifespan", 2.0}, {"emissionRate", 100000.0}}));
    // Stopped before the first step, or the burst would go off in frame 1.
    system->stopSystem();
    stage->step(10);
    EXPECT_EQ(system->getParticleCount(), 0);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    stage->step();
    EXPECT_EQ(system->getParticleCount(), 20);
    // Sixty frames outlast the 6 of emission but not the particles' 2 s, so the second reset finds
    // an inactive system that is still full.
    stage->step(60);
    EXPECT_FALSE(system->isActive());

    system->resetSystem();
    // Cleared at once, without waiting for a frame. Leftovers would also take up the limit of 20
    // and block the new burst.
    EXPECT_EQ(system->getParticleCount(), 0);
    stage->step();
    EXPECT_EQ(system->getParticleCount(), 20);
}

TEST_F(EmissionTest, FewerTotalParticlesKeepTheOldestAndCapEmission)
{
    RefPtr<ParticleSystem> system = addSystem(with(oneParticle(), {{"maxParticles", 20}, {"emissionRate", 20.0}}));
    // Spread out so that each particle can be told by its position; resting at one point, any five
    // would match the first five.
    system->setPosVar({30, 30});
    stage->step(60);
    ASSERT_EQ(system->getParticleCount(), 20);
    const std::vector<Vec2> before = system->getParticlePositions();

    system->setTotalParticles(5);
    EXPECT_EQ(system->getParticleCount(), 5);
    EXPECT_TRUE(system->isFull());
    EXPECT_EQ(system->getParticlePositions(), std::vector<Vec2>(before.begin(), before.begin() + 5));
    // At 20 a second this is time for ten more particles, so the new limit is what holds the count
    // at 5.
    stage->step(30);
    EXPECT_EQ(system->getParticleCount(), 5);
}

}  // namespace
}  // namespace stage::particletest
