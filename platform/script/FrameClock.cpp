/*
 * Converts seconds to whole frames and advances the stage and then the sound clock once for each
 * frame.
 */
#include "script/FrameClock.h"

#include "audio/SimpleAudioEngine.h"
#include "testkit/HeadlessStage.h"

#include <cmath>

namespace festoria::script {

// Rounds to the nearest frame: 0.05 s gives 3, while 0.008 s gives 0 and runs nothing.
int FrameClock::framesIn(double seconds) { return static_cast<int>(std::lround(seconds * kFramesPerSecond)); }

void FrameClock::run(int frames)
{
    for (int i = 0; i < frames; ++i) {
        _stage.step();
        stage::SimpleAudioEngine::getInstance()->update(stage::testkit::HeadlessStage::kFrameTime);
    }
}

}  // namespace festoria::script
