#include "scene/TransitionPageTurn.h"

#include "render/Renderer.h"

#include <cmath>

namespace stage {

namespace {

constexpr Color3B kFlapShade{200, 200, 200};  // the back of the page, a little darker
constexpr float kShadowWidth = 28;             // points of shade cast on the revealed scene
constexpr uint8_t kShadowAlpha = 110;

// The fold of a W×H page (the target's design area) along a line perpendicular to the diagonal
// from the bottom-right corner to the top-left, `reach` points along that diagonal from the corner.
// The part of the page nearer the corner than the line is turned over: mirrored across the line.
struct PageFold {
    Size page;
    Vec2 corner;  // bottom right
    Vec2 along;   // unit vector, bottom right to top left
    Vec2 across;  // unit vector along the fold line
    float diagonal;
    float reach;

    PageFold(Size pageSize, float progress) : page(pageSize), corner(pageSize.width, 0)
    {
        diagonal = std::hypot(page.width, page.height);
        along = Vec2{-page.width, page.height} / diagonal;
        across = Vec2{-along.y, along.x};
        reach = diagonal * progress;
    }

    // A strip from `offset` points along the diagonal (from the corner) to one diagonal further,
    // wide enough to cover the page across: local x runs along, local y across.
    AffineTransform strip(float offset) const
    {
        const Vec2 origin = corner + along * offset - across * diagonal;
        return {along.x, along.y, across.x, across.y, origin.x, origin.y};
    }
    Size stripSize(float length) const { return {length, diagonal * 2}; }

    AffineTransform mirror() const
    {
        // p' = p - 2((p - corner)·along - reach) along
        const float shift = 2 * (reach + corner.dot(along));
        return {1 - 2 * along.x * along.x, -2 * along.x * along.y, -2 * along.x * along.y, 1 - 2 * along.y * along.y,
                shift * along.x, shift * along.y};
    }
};

void drawPage(Renderer& renderer, const RenderTarget& page, Size size, const AffineTransform& transform, Color3B shade)
{
    QuadCommand quad;
    quad.texture = page.surface();
    quad.sourceRect = {0, 0, static_cast<float>(page.surface()->width()), static_cast<float>(page.surface()->height())};
    quad.size = size;
    quad.transform = transform;
    quad.flipY = page.isBottomUp();
    quad.color = shade;
    renderer.drawQuad(quad);
}

}  // namespace

TransitionPageTurn* TransitionPageTurn::create(float duration, Scene* scene, bool backwards)
{
    auto* transition = new TransitionPageTurn();
    if (!transition->initWithDuration(duration, scene)) {
        transition->release();
        return nullptr;
    }
    transition->_backwards = backwards;
    transition->autorelease();
    return transition;
}

TransitionPageTurn::~TransitionPageTurn() = default;

RenderTarget* TransitionPageTurn::renderPage(Renderer& renderer, Scene* page, const AffineTransform& parentTransform)
{
    const RenderTarget* target = renderer.currentTarget();
    const int width = target->surface()->width();
    const int height = target->surface()->height();
    if (!_page || _page->surface()->width() != width || _page->surface()->height() != height)
        _page = RenderTarget::createOffscreen(width, height, width / target->designSize().width);
    renderer.pushTarget(_page);
    renderer.clear(Color4B::BLACK);
    page->visit(renderer, parentTransform);
    renderer.popTarget();
    return _page;
}

void TransitionPageTurn::drawTransition(Renderer& renderer, const AffineTransform& parentTransform, float progress)
{
    Scene* page = _backwards ? getInScene() : getOutScene();
    Scene* under = _backwards ? getOutScene() : getInScene();
    if (under)
        under->visit(renderer, parentTransform);
    if (!page)
        return;

    const RenderTarget& pageTarget = *renderPage(renderer, page, parentTransform);
    const Size size = renderer.currentTarget()->designSize();
    const PageFold fold(size, _backwards ? 1 - progress : progress);

    // Shade on the revealed scene along the fold, darkest at the line.
    const Color4B clear(Color3B::BLACK, 0), dark(Color3B::BLACK, kShadowAlpha);
    const Color4B shadowCorners[4] = {clear, dark, clear, dark};
    renderer.drawGradient(fold.stripSize(kShadowWidth), fold.strip(fold.reach - kShadowWidth), shadowCorners);

    // What stays flat and the turned-over flap both lie beyond the fold line.
    renderer.beginClipStencil();
    renderer.drawSolid(fold.stripSize(fold.diagonal), fold.strip(fold.reach), Color4B::WHITE);
    renderer.beginClipContent(0.0f, false);
    drawPage(renderer, pageTarget, size, AffineTransform::identity(), Color3B::WHITE);
    drawPage(renderer, pageTarget, size, fold.mirror(), kFlapShade);
    renderer.endClip();
}

}  // namespace stage
