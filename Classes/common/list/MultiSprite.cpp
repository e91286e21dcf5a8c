/*
 * Lets fingers drag, turn and pinch a sprite within set bounds. The touch handlers track up to two
 * fingers and pass each movement to moveOneFinger() or moveTwoFingers(), which work out the change
 * since the last event and call move(), rote() or scale(). Those three check the bounds themselves
 * and refuse a step whole instead of trimming it, so direct callers get the same checks.
 * One-finger drags are sampled first to tell a move from a turn. The first accepted touch also
 * saves the state that resetSprite() restores.
 */
#include "list/MultiSprite.h"

#include "component/ZqRect.h"
#include "input/Touch.h"
#include "scene/Director.h"
#include "scene/Texture2D.h"

#include <algorithm>
#include <cmath>

using namespace stage;

namespace Nimbo {

namespace {
// A one-finger drag is judged on this many locations before it moves or turns the sprite.
constexpr size_t kSampleCount = 6;
// Radians the sampled path must turn, in total, to make the drag a turn rather than a move.
constexpr float kTurningToRotate = 0.25f;
// A drag whose first sample lies this close to the centre, in half diagonals, moves at once.
constexpr float kCentreForMove = 0.2f;

float diagonalOf(const Size& size) { return std::hypot(size.width, size.height); }

}  // namespace

// Until setMoveRect() is called, the centre may go anywhere in the window.
MultiSprite::MultiSprite() : moveRect(Vec2{}, Director::getInstance()->getWinSize()) {}

MultiSprite* MultiSprite::create(const std::string& path)
{
    return makeAutoreleasedWith<MultiSprite>([&](MultiSprite& sprite) { return sprite.initWithFile(path); });
}

MultiSprite* MultiSprite::createWithTex(Texture2D* texture)
{
    return texture ? createWithTex(texture, Rect{Vec2{}, texture->getContentSize()}) : nullptr;
}

MultiSprite* MultiSprite::createWithTex(Texture2D* texture, const Rect& rect)
{
    return makeAutoreleasedWith<MultiSprite>([&](MultiSprite& sprite) {
        if (!texture || !sprite.initWithTexture(texture, rect, false))
            return false;
        // The content size is known only after the init has succeeded.
        sprite.takeOwnRectangle();
        return true;
    });
}

bool MultiSprite::initWithFile(const std::string& path)
{
    if (!Sprite::initWithFile(path))
        return false;
    takeOwnRectangle();
    return true;
}

void MultiSprite::takeOwnRectangle()
{
    const Size& size = getContentSize();
    focusRect = Rect(0, 0, size.width, size.height);
    polygon = ZqRect::create(focusRect);
}

// --- fingers ---------------------------------------------------------------------------------

bool MultiSprite::onTouchBegan(Touch* touch, Event*)
{
    // Only the first finger must land in the focus rectangle; a second may go down anywhere.
    if (touches.empty() && !focusRect.containsPoint(convertToNodeSpace(touch->getLocation())))
        return false;
    if (touches.size() >= 2)
        return true;  // a third finger is taken so nothing below hears it, but it does nothing
    touches.emplace_back(touch);
    if (touches.size() == 1) {
        // Saved once and not overwritten by later touches. The position is kept in world space so
        // that it can be converted for whichever parent the sprite has at reset.
        if (!savedState)
            savedState = SavedState{getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition(),
                                    getAnchorPoint(), getScale()};
        lastPoint = touch->getLocation();
        samples.clear();
        gesture = GESTURE_UNDECIDED;
    } else {
        // Starting values for the two-finger gesture, which works on differences between events.
        const Vec2 first = touches[0]->getLocation(), second = touches[1]->getLocation();
        lastPoint = (first + second) / 2;
        fingerDistance = first.distance(second);
        fingerVector = first - second;
    }
    return true;
}

void MultiSprite::onTouchMoved(Touch* touch, Event*)
{
    const auto tracked = std::find_if(touches.begin(), touches.end(), [touch](const auto& t) { return t.get() == touch; });
    // A third finger is not in the list, so its moves end here.
    if (tracked == touches.end())
        return;
    if (touches.size() == 1)
        moveOneFinger(touch->getLocation());
    else
        moveTwoFingers();
}

void MultiSprite::onTouchEnded(Touch* touch, Event*)
{
    std::erase_if(touches, [touch](const auto& t) { return t.get() == touch; });
    // The next step is measured from the remaining finger, not from the midpoint of the two.
    if (touches.size() == 1)
        lastPoint = touches[0]->getLocation();
}

void MultiSprite::onTouchCancle(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void MultiSprite::onExitTransitionDidStart()
{
    EventSprite::onExitTransitionDidStart();
    touches.clear();
}

void MultiSprite::moveOneFinger(const Vec2& location)
{
    if (gesture == GESTURE_UNDECIDED) {
        const Size& size = getContentSize();
        const Vec2 centre{size.width / 2, size.height / 2};
        // Tested only on the first movement. For 300 x 400 content the diagonal is 500, so the
        // drag moves at once within 50 units of the centre.
        if (samples.empty() && convertToNodeSpace(location).distance(centre) < kCentreForMove * diagonalOf(size) / 2) {
            gesture = GESTURE_MOVE;
        } else if (samples.size() < kSampleCount) {
            // The sprite stands still for the first six movements; the seventh settles the
            // gesture.
            samples.push_back(location);
            lastPoint = location;
            return;
        } else {
            gesture = isSampledDragCurved() ? GESTURE_ROTATE : GESTURE_MOVE;
        }
    }

    if (gesture == GESTURE_MOVE) {
        // The first step after sampling covers the whole way from the first sample, so the sprite
        // catches up with the finger. Clearing the samples makes later steps start from lastPoint.
        move(location - (samples.empty() ? lastPoint : samples.front()));
        samples.clear();
    } else {
        const Vec2 centre = worldCentre();
        const float turn = (lastPoint - centre).getAngle(location - centre);
        // Angles run counter-clockwise, node rotations clockwise.
        rote(-radiansToDegrees(turn));
    }
    lastPoint = location;
}

void MultiSprite::moveTwoFingers()
{
    const Vec2 first = touches[0]->getLocation(), second = touches[1]->getLocation();
    const Vec2 vector = first - second;
    const float distance = first.distance(second);

    // atan2 gives the unsigned angle and the cross product its direction. From (1, 0) to (0, 1)
    // the cross product is -1, so the result is -90 degrees, a counter-clockwise turn.
    float angle = std::atan2(std::fabs(vector.cross(fingerVector)), vector.dot(fingerVector));
    if (vector.cross(fingerVector) < 0)
        angle = -angle;
    rote(radiansToDegrees(angle));
    scale(distance - fingerDistance);

    lastPoint = (first + second) / 2;
    fingerDistance = distance;
    fingerVector = vector;
}

bool MultiSprite::isSampledDragCurved() const
{
    float turning = 0;
    // Six samples make five segments and four signed angles, so wobbles to both sides cancel out.
    // Four turns of 0.07 add up to 0.28, enough for a rotation.
    for (size_t i = 2; i < samples.size(); ++i)
        turning += (samples[i - 1] - samples[i - 2]).getAngle(samples[i] - samples[i - 1]);
    return std::fabs(turning) >= kTurningToRotate;
}

// --- guarded transformations -----------------------------------------------------------------

void MultiSprite::move(const Vec2& delta)
{
    const Vec2 centre = worldCentre() + delta;
    // Only a step further outwards is refused, so a centre already outside can come back. With a
    // right edge of 960, 950 + 20 is refused but 1000 - 10 passes.
    if ((delta.y > 0 && centre.y > moveRect.getMaxY()) || (delta.y < 0 && centre.y < moveRect.getMinY()) ||
        (delta.x > 0 && centre.x > moveRect.getMaxX()) || (delta.x < 0 && centre.x < moveRect.getMinX()))
        return;
    if (limit) {
        std::vector<Vec2> moved = worldPolygon();
        // A move shifts all points alike, so the result can be tested before the sprite is
        // touched.
        for (Vec2& point : moved)
            point += delta;
        if (!isInsideLimit(moved))
            return;
    }
    setPosition(getPosition() + delta);
}

void MultiSprite::scale(float delta)
{
    const float diagonal = diagonalOf(getContentSize());
    if (diagonal <= 0)
        return;
    const float oldScale = getScale();
    // With a diagonal of 500, spreading the fingers by 50 adds 0.1 to the scale. At 0.95 and a
    // maximum of 1, that step is refused and the scale stays 0.95.
    const float newScale = oldScale + delta / diagonal;
    if (newScale < minScale || newScale > maxScale)
        return;
    setScale(newScale);
    // worldPolygon() reads the current transform, so the new scale has to be set before the test
    // and undone if it fails.
    if (limit && !isInsideLimit(worldPolygon()))
        setScale(oldScale);
}

void MultiSprite::rote(float degrees)
{
    if (limit) {
        const Vec2 centre = worldCentre();
        std::vector<Vec2> turned = worldPolygon();
        // The turn is tried on copied points, so a refusal leaves nothing to undo. The sign
        // changes because rotateByAngle() runs counter-clockwise.
        for (Vec2& point : turned)
            point = point.rotateByAngle(centre, -degreesToRadians(degrees));
        if (!isInsideLimit(turned))
            return;
    }
    setRotation(getRotation() + degrees);
}

void MultiSprite::resetSprite()
{
    // Nothing was saved if no touch was ever accepted.
    if (!savedState)
        return;
    setPosition(getParent() ? getParent()->convertToNodeSpace(savedState->worldPosition) : savedState->worldPosition);
    setAnchorPoint(savedState->anchorPoint);
    setScale(savedState->scale);
    setRotation(0);
}

Vec2 MultiSprite::worldCentre() const
{
    const Size& size = getContentSize();
    return convertToWorldSpace(Vec2{size.width / 2, size.height / 2});
}

std::vector<Vec2> MultiSprite::worldPolygon() const
{
    std::vector<Vec2> points;
    // Without a polygon the list stays empty.
    if (polygon)
        for (const Vec2& point : polygon->getPolygonPoits())
            points.push_back(convertToWorldSpace(point));
    return points;
}

bool MultiSprite::isInsideLimit(const std::vector<Vec2>& worldPoints) const
{
    // Callers check that limit is set before coming here. An empty list passes, so a sprite
    // without polygon points is not held back by the limit.
    return std::all_of(worldPoints.begin(), worldPoints.end(), [this](const Vec2& point) { return limit->containsPoint(point); });
}

}  // namespace Nimbo
