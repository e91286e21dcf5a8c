#pragma once
// Measures how much of some food is left: on a timer it renders the check nodes off screen,
// counts the pixels that still show, and reports the eaten share to its owner. The first check
// after it is switched on (or reset) only records the full count; every later one reports.
// The rendering is a whole picture read back and scanned, so it runs on a timer, never per frame.

#include "core/Math.h"
#include "core/RefPtr.h"
#include "scene/Component.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace stage {
class Image;
class Node;
class Scheduler;
}  // namespace stage

class CheckEatPercent : public stage::Component {
public:
    static constexpr const char* kComponentName = "CheckEatPercent";
    static constexpr const char* kCheckKey = "checkSchedle";

    static CheckEatPercent* create();
    CheckEatPercent();  // use create()
    ~CheckEatPercent() override;

    bool init() override { return true; }

    virtual float getCheckPercent() const { return checkPercent; }
    // Takes effect the next time the check is scheduled.
    virtual void setCheckPercent(float seconds) { checkPercent = seconds; }
    virtual stage::Size getRenderSize() const { return renderSize; }
    virtual void setRenderSize(const stage::Size& size) { renderSize = size; }
    // One check: the timer's callback.
    virtual void checkSchedle(float dt);

    // Off stops the timer; on starts it (first call one interval later) unless it runs already.
    void setEnabled(bool enabled) override;
    void onEnter() override;
    void onExit() override;

    // A missing node is ignored.
    void addCheckNode(stage::Node* node);
    // An index outside the list does nothing.
    void deletNode(int index);
    void clearNodes();
    // The next check records a new full count and reports nothing.
    void reset();

    // Visible pixels plus one, so a total is never 0; 1 for an image without rows.
    static uint64_t calcute(const stage::Image& image);

    // A pixel shows when it is not (nearly) transparent and not fully black; the count of those.
    static uint64_t countVisiblePixels(const stage::Image& image);
    // The nodes drawn in order, each in its parent's space, into a fresh transparent target of
    // that size (truncated to whole pixels), read back upright. Empty for a size under one pixel.
    static stage::Image renderNodes(const std::vector<stage::Node*>& nodes, const stage::Size& size);
    // 1 - left / total in double precision; negative when more shows than at first.
    static float eatenShare(uint64_t left, uint64_t total);

    // Receives the eaten share after every check but the first; the owner assigns it.
    std::function<void(float)> percentCallback;

protected:
    void startChecking();
    void stopChecking();

    float checkPercent = 2.0f;
    stage::Size renderSize;
    std::vector<stage::RefPtr<stage::Node>> checkNodes;
    uint64_t totalCount = 0;
    uint64_t currentCount = 0;
    // Taken at construction and kept, so the timer can always be cancelled.
    stage::RefPtr<stage::Scheduler> scheduler;
};
