#pragma once
// Game time for the runner: whole frames of exactly 1/60 s. Each frame also advances the sound
// output's clock, as the platform's main loop does, so one-shot sounds end when they would.

namespace stage::testkit {
class HeadlessStage;
}

namespace festoria::script {

class FrameClock {
public:
    static constexpr int kFramesPerSecond = 60;

    explicit FrameClock(stage::testkit::HeadlessStage& stage) : _stage(stage) {}

    // round(seconds × 60)
    static int framesIn(double seconds);
    void run(int frames);

private:
    stage::testkit::HeadlessStage& _stage;
};

}  // namespace festoria::script
