/*
 * Estimates progress by comparing two pixel counts of the same nodes, one taken at the start and
 * one now. The timer calls checkSchedle, which renders checkNodes into an image, counts what shows
 * and passes the share that is gone to percentCallback. The timer runs only between startChecking
 * and stopChecking, which follow the enabled flag and the entering and leaving of the owner. The
 * nodes should be complete before the first check, since that one fixes the total.
 */
#include "CheckEatPercent.h"

#include "io/Image.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/RenderTexture.h"
#include "time/Scheduler.h"

CheckEatPercent* CheckEatPercent::create() { return stage::makeAutoreleased<CheckEatPercent>(); }

CheckEatPercent::CheckEatPercent()
    : renderSize(stage::Director::getInstance()->getVisibleSize()),
      scheduler(stage::Director::getInstance()->getScheduler())
{
    setName(kComponentName);
}

CheckEatPercent::~CheckEatPercent()
{
    // The scheduler does not retain its targets: the timer must not outlive this component.
    stopChecking();
    percentCallback = nullptr;
}

void CheckEatPercent::startChecking()
{
    // Both onEnter and setEnabled lead here; a timer already running is left alone and keeps its
    // progress towards the next check.
    if (scheduler->isScheduled(kCheckKey, this))
        return;
    scheduler->schedule([this](float dt) { checkSchedle(dt); }, this, checkPercent, stage::Scheduler::kRepeatForever,
                        0.0f, false, kCheckKey);
}

void CheckEatPercent::stopChecking() { scheduler->unschedule(kCheckKey, this); }

void CheckEatPercent::setEnabled(bool enabled)
{
    Component::setEnabled(enabled);
    if (enabled)
        startChecking();
    else
        stopChecking();
}

void CheckEatPercent::onEnter()
{
    Component::onEnter();
    // onExit stops the timer but leaves the flag and the counts alone, so checking resumes on
    // re-entry against the same total.
    if (isEnabled())
        startChecking();
}

void CheckEatPercent::onExit()
{
    stopChecking();
    Component::onExit();
}

void CheckEatPercent::addCheckNode(stage::Node* node)
{
    // The list holds a reference, so a node stays alive here even after it leaves the scene, until
    // it is erased or the list is cleared.
    if (node)
        checkNodes.emplace_back(node);
}

void CheckEatPercent::deletNode(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= checkNodes.size())
        return;
    // Later nodes move down by one, so indices kept by a caller shift as well.
    checkNodes.erase(checkNodes.begin() + index);
}

void CheckEatPercent::clearNodes() { checkNodes.clear(); }

void CheckEatPercent::reset()
{
    // Zero marks the total as not yet taken; calcute returns at least 1, so no real count is
    // mistaken for it.
    totalCount = 0;
    currentCount = 0;
}

void CheckEatPercent::checkSchedle(float)
{
    if (!isEnabled() || checkNodes.empty())
        return;
    std::vector<stage::Node*> nodes(checkNodes.begin(), checkNodes.end());
    const uint64_t count = calcute(renderNodes(nodes, renderSize));
    // If the first check counts 1001 and a later one 251, the callback gets 1 - 251 / 1001, about
    // 0.749.
    if (totalCount == 0) {
        totalCount = count;
        return;
    }
    currentCount = count;
    if (percentCallback)
        percentCallback(eatenShare(currentCount, totalCount));
}

// The extra one also keeps the share just under 1: with 999 visible pixels at first and none left,
// it is 1 - 1 / 1000 = 0.999. A caller's finishing threshold has to lie below 1.
uint64_t CheckEatPercent::calcute(const stage::Image& image) { return 1 + countVisiblePixels(image); }

float CheckEatPercent::eatenShare(uint64_t left, uint64_t total)
{
    return static_cast<float>(1.0 - static_cast<double>(left) / static_cast<double>(total));
}

uint64_t CheckEatPercent::countVisiblePixels(const stage::Image& image)
{
    const uint8_t* pixel = image.pixels().data();
    // Widened before multiplying, so a large image does not overflow int.
    const size_t pixelCount = static_cast<size_t>(image.width()) * static_cast<size_t>(image.height());
    uint64_t count = 0;
    // Four bytes a pixel with alpha last; alpha 10 is not counted, 11 is. The single & joins the
    // two tests without a branch in this loop over the whole picture.
    for (size_t i = 0; i < pixelCount; ++i, pixel += 4)
        count += (pixel[3] > 10) & ((pixel[0] | pixel[1] | pixel[2]) != 0);
    return count;
}

stage::Image CheckEatPercent::renderNodes(const std::vector<stage::Node*>& nodes, const stage::Size& size)
{
    // The engine's render targets always carry a stencil, which the food's clipping needs.
    stage::RenderTexture* target =
        stage::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!target)
        return {};
    target->begin();
    // Later nodes are drawn over earlier ones, so what they cover is counted by the colour on top.
    for (stage::Node* node : nodes)
        node->visit();
    target->end();
    return target->newImage();
}
