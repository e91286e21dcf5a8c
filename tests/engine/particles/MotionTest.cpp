// How particles move and change over their lives: gravity and the radial and tangential pulls,
// radius mode, size, colour and spin between their start and end values, and how they follow a
// moving system by position type.

#include "ParticleTestSupport.h"

#include "scene/Node.h"

namespace stage::particletest {
namespace {

class MotionTest : public ParticleTest {
protected:
    // The only particle's state, `frames` frames after the one it was born in (frame 1).
    const Particle& onlyParticleAfter(RefPtr<ParticleSystem> system, int frames)
    {
        // The extra step is the birth frame, in which the particle is emitted but not yet moved.
        // Called after the birth, as the radius and direction tests do, the extra step is an
        // ordinary frame, so they pass 59 to get 60.
        stage->step(1 + frames);
        EXPECT_EQ(system->getParticleCount(), 1);
        // A reference into the system's own particle list, so read it before the next step or any
        // change to the particles.
        return system->getParticles().front();
    }
};

TEST_F(MotionTest, GravityAcceleratesTheParticleOnTheFrameClock)
{
    // 100 points a second along +x, gravity 50 down. Each frame the velocity changes first, then
    // the position: after n frames y = g·dt²·n(n+1)/2, which is g·t²·61/120 at t = 1 s.
    RefPtr<ParticleSystem> system =
        addSystem(with(oneParticle(), {{"speed", 100.0}, {"angle", 0.0}, {"gravityy", -50.0}, {"particleLifespan", 5.0}}));
    const Particle& p = onlyParticleAfter(system, 60);

    EXPECT_NEAR(p.pos.x, 100.0f, 1e-3f);
    // About -25.42. Moving before changing the velocity would give 59/120, about -24.58, so the
    // tolerance tells the two orders apart.
    EXPECT_NEAR(p.pos.y, -50.0f * 61.0f / 120.0f, 1e-3f);
    EXPECT_NEAR(p.dir.y, -50.0f, 1e-3f);
    EXPECT_EQ(system->getParticlePositions().front(), p.pos);
}

TEST_F(MotionTest, TheAngleSetsTheDirectionOfTravel)
{
    // Angle 90 points along +y. One point a frame for 30 frames gives 30.
    RefPtr<ParticleSystem> system = addSystem(with(oneParticle(), {{"speed", 60.0}, {"angle", 90.0}}));
    const Particle& p = onlyParticleAfter(system, 30);
    EXPECT_NEAR(p.pos.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.pos.y, 30.0f, 1e-3f);
}

TEST_F(MotionTest, RadialAccelerationPushesAwayAndTangentialTurnsAroundTheOrigin)
{
    struct Case {
        const char* key;
        Vec2 expectedDir;  // after one frame, from rest at (10, 0)
    };
    const float dt = 1.0f / 60;
    // 120 points/s² for one frame gives a velocity of 2, and that velocity moves the particle 1/30
    // of a point in the same frame. At (10, 0) the radial pull points along +x and the tangential
    // one along +y, counterclockwise.
    for (const Case& c : {Case{"radialAcceleration", {120 * dt, 0}}, Case{"tangentialAcceleration", {0, 120 * dt}}}) {
        RefPtr<ParticleSystem> system = addSystem(with(oneParticle(), {{c.key, 120.0}}));
        // Off the origin and before the first step: a particle born at the origin itself would
        // have no direction to be pushed away in.
        system->setSourcePosition({10, 0});
        const Particle& p = onlyParticleAfter(system, 1);
        EXPECT_NEAR(p.dir.x, c.expectedDir.x, 1e-4f) << c.key;
        EXPECT_NEAR(p.dir.y, c.expectedDir.y, 1e-4f) << c.key;
        EXPECT_NEAR(p.pos.x, 10 + c.expectedDir.x * dt, 1e-4f) << c.key;
        EXPECT_NEAR(p.pos.y, c.expectedDir.y * dt, 1e-4f) << c.key;
        system->removeFromParent();
    }
}

TEST_F(MotionTest, RadiusModeTurnsAtItsRateWhileTheRadiusGoesFromStartToEnd)
{
    // From 100 points at angle 0 (left of the source, as editors show it) to 50 points in 2 s,
    // turning 90 degrees a second: after 1 s, at angle 90 and radius 75, below the source.
    RefPtr<ParticleSystem> system = addSystem(with(oneParticle(), {{"emitterType", 1},
                                                                   {"maxRadius", 100.0},
                                                                   {"minRadius", 50.0},
                                                                   {"rotatePerSecond", 90.0},
                                                                   {"particleLifespan", 2.0}}));
    // The birth frame alone shows the starting point, before any turn or change of radius. Angle 0
    // gives -100 on x, so the offset from the source is the negated cosine and sine times the
    // radius.
    stage->step();
    EXPECT_NEAR(system->getParticles().front().pos.x, -100.0f, 1e-3f);
    EXPECT_NEAR(system->getParticles().front().pos.y, 0.0f, 1e-3f);

    // 59 and the extra step make 60 frames since birth, which is 1 s: the radius has gone half way
    // from 100 to 50, and the turn is 90 degrees.
    const Particle& p = onlyParticleAfter(system, 59);
    EXPECT_NEAR(p.radius, 75.0f, 1e-3f);
    EXPECT_NEAR(p.pos.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.pos.y, -75.0f, 1e-3f);
}

TEST_F(MotionTest, SizeColourAndSpinAreHalfWayAtHalfLife)
{
    RefPtr<ParticleSystem> system = addSystem(with(oneParticle(), {{"particleLifespan", 1.0},
                                                                   {"startParticleSize", 10.0},
                                                                   {"finishParticleSize", 30.0},
                                                                   {"rotationStart", 0.0},
                                                                   {"rotationEnd", 90.0},
                                                                   {"startColorRed", 1.0},
                                                                   {"startColorGreen", 0.0},
                                                                   {"startColorBlue", 0.0},
                                                                   {"startColorAlpha", 1.0},
                                                                   {"finishColorRed", 0.0},
                                                                   {"finishColorGreen", 0.0},
                                                                   {"finishColorBlue", 1.0},
                                                                   {"finishColorAlpha", 0.0}}));
    // Thirty frames are half of the 1 s life, so each value is the mean of its ends: size (10 +
    // 30) / 2 = 20, spin 45. Green is 0 at both ends and must stay there.
    const Particle& p = onlyParticleAfter(system, 30);
    EXPECT_NEAR(p.size, 20.0f, 1e-3f);
    EXPECT_NEAR(p.rotation, 45.0f, 1e-3f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.g, 0.0f, 1e-4f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
}

TEST_F(MotionTest, AFinishSizeOfMinusOneKeepsTheStartSize)
{
    RefPtr<ParticleSystem> system = addSystem(with(oneParticle(), {{"startParticleSize", 12.0}, {"finishParticleSize", -1.0}}));
    // After 1.5 s, a -1 taken as a real size would have shrunk the particle visibly.
    EXPECT_NEAR(onlyParticleAfter(system, 90).size, 12.0f, 1e-4f);
}

TEST_F(MotionTest, VariancesStayWithinTheirRangesAndColoursWithinZeroAndOne)
{
    RefPtr<ParticleSystem> system = addSystem(with(oneParticle(), {{"maxParticles", 200},
                                                                   {"emissionRate", 100000.0},
                                                                   {"startParticleSize", 10.0},
                                                                   {"startParticleSizeVariance", 4.0},
                                                                   {"startColorRed", 0.9},
                                                                   {"startColorVarianceRed", 0.5},
                                                                   {"sourcePositionVariancex", 8.0},
                                                                   {"sourcePositionVariancey", 3.0}}));
    // One frame emits all 200, and none has moved or aged, so the loop sees the values they were
    // born with.
    stage->step();
    ASSERT_EQ(system->getParticleCount(), 200);
    // The starting extremes lie outside the possible sizes, 6 to 14, so real particles replace
    // them.
    float smallest = 100, largest = 0, reddest = 0;
    for (const Particle& p : system->getParticles()) {
        smallest = std::min(smallest, p.size), largest = std::max(largest, p.size);
        reddest = std::max(reddest, p.color.r);
        // Red is drawn from 0.9 ± 0.5, that is 0.4 to 1.4 before clamping. The small margin allows
        // for float rounding at the lower end.
        EXPECT_GE(p.color.r, 0.4f - 1e-6f);
        EXPECT_LE(std::abs(p.pos.x), 8.0f);
        EXPECT_LE(std::abs(p.pos.y), 3.0f);
    }
    EXPECT_GE(smallest, 6.0f);
    EXPECT_LT(largest, 14.0f);
    // Bounds alone would also hold if every size were 10; with 200 draws over a range of 8, some
    // should fall within a point of each end.
    EXPECT_LT(smallest, 7.0f) << "sizes spread over the range";
    EXPECT_GT(largest, 13.0f);
    // Draws between 1.0 and 1.4 are about two in five, so at least one of 200 should land exactly
    // on the clamp.
    EXPECT_EQ(reddest, 1.0f) << "colours clamp at 1";
}

TEST_F(MotionTest, RotationIsDirTurnsTheParticleWithItsPath)
{
    // Thrown along +x with gravity down: the spin follows the velocity, clockwise positive.
    RefPtr<ParticleSystem> system = addSystem(
        with(oneParticle(), {{"speed", 60.0}, {"gravityy", -60.0}, {"rotationIsDir", true}, {"rotationEnd", 500.0}}));
    // At birth the velocity is still along +x, which is a rotation of 0.
    stage->step();
    EXPECT_NEAR(system->getParticles().front().rotation, 0.0f, 1e-3f);
    // Sixty frames after birth the velocity is (60, -60), 45 degrees below +x, hence +45
    // clockwise. The rotationEnd of 500 must have no influence.
    const Particle& p = onlyParticleAfter(system, 59);
    EXPECT_NEAR(p.rotation, 45.0f, 1e-2f);
}

struct FollowCase {
    PositionType type;
    Vec2 afterMovingTheSystem;  // where the resting particle is drawn, in the system's space
    Vec2 afterMovingTheParent;
};
std::ostream& operator<<(std::ostream& out, const FollowCase& c) { return out << "position type " << static_cast<int>(c.type); }

// Adds the parameter to a fixture that is already a test, as FiniteSystemTest does.
class PositionTypeTest : public MotionTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(PositionTypeTest, ParticlesFollowTheSystemByPositionType)
{
    const FollowCase c = GetParam();
    RefPtr<Node> parent = Node::create();
    scene->addChild(parent);
    RefPtr<ParticleSystem> system = addSystem(oneParticle(), {20, 20}, parent);
    // Set before the first step, so the particle is already born under this type.
    system->setPositionType(c.type);
    stage->step();
    ASSERT_EQ(system->getParticleCount(), 1);

    // The system goes 50 to the right. A particle that stays behind is then at -50 in the system's
    // space, and one that comes along stays at 0.
    system->setPosition(70, 20);
    stage->step();
    EXPECT_EQ(system->getParticlePositions().front(), c.afterMovingTheSystem);

    // Now the parent goes up 30 and takes the system with it, which separates staying put in the
    // world from staying put in the parent.
    parent->setPosition(0, 30);
    stage->step();
    EXPECT_EQ(system->getParticlePositions().front(), c.afterMovingTheParent);
}

// FREE ignores both moves, so both show up as offsets, -50 and then -30. RELATIVE stays put in the
// parent's space: it lags behind the system but rides with the parent. GROUPED rides with both.
// The offsets are whole numbers, so the test compares them exactly.
INSTANTIATE_TEST_SUITE_P(Types, PositionTypeTest,
                         ::testing::Values(FollowCase{PositionType::FREE, {-50, 0}, {-50, -30}},
                                           FollowCase{PositionType::RELATIVE, {-50, 0}, {-50, 0}},
                                           FollowCase{PositionType::GROUPED, {0, 0}, {0, 0}}));

TEST_F(MotionTest, FreeParticlesStayPutInWorldSpaceUnderAScaledParent)
{
    RefPtr<Node> parent = Node::create();
    parent->setScale(2);
    scene->addChild(parent);
    RefPtr<ParticleSystem> system = addSystem(oneParticle(), {10, 10}, parent);
    stage->step();
    // The system's origin, (10, 10) under a scale of 2, is at (20, 20) in the world.
    const Vec2 world = system->convertToWorldSpace(system->getParticlePositions().front());

    // Both nodes move before one step. The system's origin lands at (67, 13) in the world, so the
    // particle must be at (-23.5, 3.5) in the system's space: the world offset (-47, 7) divided by
    // the scale. Leaving out the division would shift it on screen.
    system->setPosition(30, 5);
    parent->setPosition(7, 3);
    stage->step();
    const Vec2 moved = system->convertToWorldSpace(system->getParticlePositions().front());
    EXPECT_NEAR(moved.x, world.x, 1e-3f);
    EXPECT_NEAR(moved.y, world.y, 1e-3f);
}

}  // namespace
}  // namespace stage::particletest
