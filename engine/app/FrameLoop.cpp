#include "app/Application.h"

#include "audio/SimpleAudioEngine.h"
#include "scene/Director.h"

#include <algorithm>

namespace stage {

void FrameLoop::queueInput(std::function<void()> deliver) { _queuedInput.push_back(std::move(deliver)); }

bool FrameLoop::runFrame(float dt)
{
    Director* director = Director::getInstance();
    if (director->isEnding())
        return false;
    // Input handlers may queue more input; that waits for the next frame.
    std::vector<std::function<void()>> input;
    input.swap(_queuedInput);
    for (auto& deliver : input)
        deliver();
    const float frameTime = std::clamp(dt, 0.0f, kMaxFrameTime);
    // Sounds age before the frame runs, so an effect started in this frame counts from now.
    SimpleAudioEngine::getInstance()->update(frameTime);
    director->mainLoop(frameTime);
    return !director->isEnding();
}

}  // namespace stage
