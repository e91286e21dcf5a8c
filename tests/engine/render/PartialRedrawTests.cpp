// Partial redraw: a screen drawn frame after frame with partial redraw must hold exactly the
// pixels of the same frames drawn whole, whatever changes between them.

#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>
#include <vector>

namespace stage::testing {
namespace {

// One thing a frame draws: a quad, a solid, a gradient, a batch of quads, or a clip (a stencil
// quad and the quads it lets show).
struct Piece {
    // randomPiece() picks a kind by number from 0 to 4, so its bound must follow when a kind is
    // added or removed.
    enum Kind { Quad, Solid, Gradient, Batch, Clip } kind = Quad;
    int texture = 0;
    float x = 0, y = 0, angle = 0, scale = 1;
    Color3B tint = Color3B::WHITE;
    uint8_t opacity = 255;
    bool additive = false;
    // The threshold and the inversion matter to clips only; other kinds carry them unused.
    float threshold = 0.5f;
    bool inverted = false;
};

// A random scene that changes from frame to frame. draw() is const and takes the renderer from
// outside, so two renderers can be given exactly the same frame between two calls of change().
class Frames {
public:
    explicit Frames(unsigned seed) : _random(seed)
    {
        _textures.push_back(makeTexture(16, 16, distinctTexel));
        // Alpha climbs from 0 in the first column to 230 in the last, and the colours stay at or
        // below it.
        _textures.push_back(makeTexture(24, 12, [](int x, int y) { return argb(x * 10, x * 10, std::min(x, y) * 5, 0); }));  // fading in
        // Every fifth diagonal is fully transparent, which gives the picture holes.
        _textures.push_back(makeTexture(12, 12, [](int x, int y) { return (x + y) % 5 ? argb(255, 200, 40, 90) : 0u; }));
        for (int i = 0; i < 30; ++i)
            _pieces.push_back(randomPiece());
    }

    void draw(Renderer& renderer, RenderTarget* screen) const
    {
        renderer.pushTarget(screen);
        // The whole frame is handed over each time, with no hint of what changed; finding that out
        // is left to the renderer.
        renderer.clear(_background);
        for (const Piece& piece : _pieces)
            drawPiece(renderer, piece);
        renderer.popTarget();
    }

    // A few random changes, sometimes none.
    void change()
    {
        // Zero is among the choices, so some frames repeat the one before exactly.
        const int changes = pick(0, 3);
        for (int i = 0; i < changes; ++i) {
            switch (pick(0, 9)) {
            // The position may equal the size, which appends. Anywhere else the later pieces move
            // up one place in the drawing order while looking the same.
            case 0: _pieces.insert(_pieces.begin() + pick(0, static_cast<int>(_pieces.size())), randomPiece()); break;
            case 1:
                // Keeps at least five pieces, so any() always has one to pick.
                if (_pieces.size() > 5)
                    _pieces.erase(_pieces.begin() + pick(0, static_cast<int>(_pieces.size()) - 1));
                break;
            case 2: any().tint = {static_cast<uint8_t>(pick(0, 255)), 128, 255}; break;
            case 3: any().opacity = static_cast<uint8_t>(pick(0, 255)); break;
            case 4: any().angle += 0.3f; break;
            case 5: {
                // Several pieces may share this texture, so one new texel can alter many places
                // although no piece itself has changed.
                Surface& texture = *_textures[static_cast<size_t>(pick(0, 2))];
                texture.row(pick(0, texture.height() - 1))[pick(0, texture.width() - 1)] = argb(255, 255, 255, 255);
                texture.touch();
                break;
            }
            case 6: {
                Piece& piece = any();
                // The threshold starts at 0.5, goes to 0.8 first and then alternates between 0.2
                // and 0.8. On a piece that is no clip this changes nothing visible.
                piece.threshold = piece.threshold > 0.5f ? 0.2f : 0.8f;
                piece.inverted = !piece.inverted;
                break;
            }
            case 7:
                // Happens for about one change in a hundred, since a new clear colour affects the
                // frame as a whole.
                if (pick(0, 9) == 0)
                    _background = {static_cast<uint8_t>(pick(0, 255)), 40, 60, 255};
                break;
            // Takes both 8 and 9, so moves come up twice as often as any other change.
            default: {
                Piece& piece = any();
                // The extra quarter unit is 0.375 pixels on the scaled screen, so repeated moves
                // keep landing on different fractions of a pixel.
                piece.x += static_cast<float>(pick(-20, 20)) + 0.25f;
                piece.y += static_cast<float>(pick(-20, 20));
                break;
            }
            }
        }
    }

private:
    // Both bounds are included. A seed repeats its frames within one build, but another standard
    // library may spread the same random numbers differently.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }
    // The list must not be empty, and the reference holds only until the next insert or erase.
    Piece& any() { return _pieces[static_cast<size_t>(pick(0, static_cast<int>(_pieces.size()) - 1))]; }

    Piece randomPiece()
    {
        Piece piece;
        piece.kind = static_cast<Piece::Kind>(pick(0, 4));
        piece.texture = pick(0, 2);
        // Starts reach from just outside the left and top edges to the far edges of the 160 by 120
        // design, so some pieces are partly or wholly off the screen.
        piece.x = static_cast<float>(pick(-10, 160));
        piece.y = static_cast<float>(pick(-10, 120));
        // Two pieces in three stay upright; the others get an angle from 0 to 6.28, about a full
        // turn.
        piece.angle = pick(0, 2) ? 0.0f : static_cast<float>(pick(0, 628)) / 100;
        piece.scale = static_cast<float>(pick(5, 30)) / 10;
        // Three in four are opaque; the rest take any opacity, 0 included.
        piece.opacity = static_cast<uint8_t>(pick(0, 3) ? 255 : pick(0, 255));
        piece.additive = pick(0, 4) == 0;
        piece.inverted = pick(0, 3) == 0;
        return piece;
    }

    QuadCommand quadOf(const Piece& piece, float dx = 0) const
    {
        // The command is built anew from the piece at each draw, so an edit to a piece shows in
        // the next frame. The offset dx places further copies beside the piece without changing
        // it.
        QuadCommand quad = plainQuad(_textures[static_cast<size_t>(piece.texture)].get(), 0, 0);
        quad.transform = AffineTransform::translation(piece.x + dx, piece.y) * AffineTransform::rotation(piece.angle) *
                         AffineTransform::scaling(piece.scale, piece.scale);
        quad.color = piece.tint;
        quad.opacity = piece.opacity;
        quad.blend = piece.additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED;
        return quad;
    }

    void drawPiece(Renderer& renderer, const Piece& piece) const
    {
        const QuadCommand quad = quadOf(piece);
        switch (piece.kind) {
        case Piece::Quad: renderer.drawQuad(quad); break;
        case Piece::Solid:
            renderer.drawSolid({20 * piece.scale, 10}, quad.transform, {piece.tint.r, piece.tint.g, piece.tint.b, piece.opacity});
            break;
        case Piece::Gradient: {
            // Only the third corner uses the piece's opacity, so the gradient can fade towards one
            // corner.
            const Color4B corners[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, piece.opacity}, {piece.tint.r, piece.tint.g, piece.tint.b, 255}};
            renderer.drawGradient({30, 20 * piece.scale}, quad.transform, corners);
            break;
        }
        case Piece::Batch: {
            QuadBatch batch;
            batch.texture = quad.texture;
            batch.sourceRect = quad.sourceRect;
            batch.blend = quad.blend;
            // Four copies at offsets 0, 14, 28 and 42, which overlap when the piece is scaled up
            // and so depend on their order.
            for (int i = 0; i < 4; ++i)
                batch.quads.push_back({quadOf(piece, 14.0f * i).transform, quad.size, quad.color, quad.opacity});
            renderer.drawQuads(batch);
            break;
        }
        case Piece::Clip:
            // The order is fixed: first the shape that forms the stencil, then the content it lets
            // through, then the end of the clip. The content is shifted by 6 and by -8, so parts
            // of it fall outside the shape.
            renderer.beginClipStencil();
            renderer.drawQuad(quadOf(piece));
            renderer.beginClipContent(piece.threshold, piece.inverted);
            renderer.drawQuad(quadOf(piece, 6));
            renderer.drawSolid({25, 25}, quadOf(piece, -8).transform, {90, 200, 90, 200});
            renderer.endClip();
            break;
        }
    }

    std::mt19937 _random;
    std::vector<RefPtr<Surface>> _textures;
    std::vector<Piece> _pieces;
    Color4B _background{10, 20, 30, 255};
};

// Design 160 × 120 on 240 × 180 pixels, so quads land between pixels.
RefPtr<RenderTarget> scaledScreen() { return RenderTarget::createScreen(240, 180, Size(160, 120)); }

::testing::AssertionResult samePixels(const Surface& actual, const Surface& expected)
{
    // Stops at the first differing pixel, row by row. The expected surface sets the range, so the
    // actual one must be at least as large.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (at(actual, x, y) != at(expected, x, y)) {
                // Formatted here: the assertion's own stream takes no manipulators.
                std::ostringstream message;
                message << "pixel (" << x << ", " << y << ") is 0x" << std::hex << at(actual, x, y) << ", drawn whole 0x"
                        << at(expected, x, y);
                return ::testing::AssertionFailure() << message.str();
            }
    return ::testing::AssertionSuccess();
}

// The inherited renderer draws whole frames as the reference, while the second one redraws
// partially and must be kept from frame to frame, as it relies on what it drew before.
class PartialRedrawTest : public RenderTest {
protected:
    PartialRedrawTest() { partial.setPartialRedraw(true); }
    Renderer partial;
};

TEST_F(PartialRedrawTest, RandomChangesDrawTheSamePixelsAsWholeFrames)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        Frames frames(seed);
        // The kept screen lives through all 100 frames of a seed, so a pixel wrongly left over in
        // one frame is still there to be found in the next comparison.
        RefPtr<RenderTarget> kept = scaledScreen(), whole = scaledScreen();
        for (int frame = 0; frame < 100; ++frame) {
            frames.change();
            frames.draw(partial, kept);
            frames.draw(renderer, whole);
            ASSERT_TRUE(samePixels(*kept->surface(), *whole->surface())) << "seed " << seed << ", frame " << frame;
        }
    }
}

TEST_F(PartialRedrawTest, AnUnchangedFrameDrawsNothingAndAChangedScreenIsDrawnWhole)
{
    Frames frames(7);
    RefPtr<RenderTarget> kept = scaledScreen(), whole = scaledScreen();
    // The first frame only gives the renderer something to compare with; the counters are then
    // reset so they cover the unchanged second frame alone.
    frames.draw(partial, kept);
    partial.resetStats();
    frames.draw(partial, kept);
    EXPECT_EQ(partial.stats().quads, 0);
    EXPECT_GT(partial.stats().skipped, 0);

    // Someone else's drawing on the screen: the next frame cannot rely on what it kept.
    kept->surface()->clear({255, 0, 0, 255});
    frames.draw(partial, kept);
    frames.draw(renderer, whole);
    EXPECT_TRUE(samePixels(*kept->surface(), *whole->surface()));

    // Another screen (a new size, say) starts from nothing too.
    RefPtr<RenderTarget> other = scaledScreen();
    frames.draw(partial, other);
    EXPECT_TRUE(samePixels(*other->surface(), *whole->surface()));
}

// Only the places of what changed are drawn again, also when pictures come and go in several
// places at once.
TEST_F(PartialRedrawTest, PicturesComeAndGoInSeveralPlacesAndOnlyThoseAreDrawnAgain)
{
    RefPtr<Surface> texture = makeTexture(16, 16, distinctTexel);
    std::vector<QuadCommand> quads;
    // Forty pictures in rows of eight, 16 units wide at steps of 20, so none touches its neighbour
    // and a change in one place needs no other picture drawn again.
    for (int i = 0; i < 40; ++i)
        quads.push_back(plainQuad(texture.get(), static_cast<float>(i % 8) * 20, static_cast<float>(i / 8) * 20));
    RefPtr<RenderTarget> kept = scaledScreen(), whole = scaledScreen();
    const auto draw = [&](Renderer& r, RenderTarget* screen) {
        r.pushTarget(screen);
        r.clear({0, 0, 0, 255});
        for (const QuadCommand& quad : quads)
            r.drawQuad(quad);
        r.popTarget();
    };
    draw(partial, kept);
    // Removes the picture at (120, 60). Only background was below it, so clearing that place is
    // enough and no quad is counted for it.
    quads.erase(quads.begin() + 30);
    // Lands in the free row under the grid and moves every later picture one place on in the list,
    // though their looks stay the same.
    quads.insert(quads.begin() + 5, plainQuad(texture.get(), 3, 100));
    // After the insert, index 12 is the picture that was at 11, at (60, 20).
    quads[12].color = {255, 0, 0};
    partial.resetStats();
    draw(partial, kept);
    draw(renderer, whole);
    EXPECT_TRUE(samePixels(*kept->surface(), *whole->surface()));
    EXPECT_EQ(partial.stats().quads, 2) << "the new picture and the tinted one";
}

// A frame that shows an offscreen picture, then draws into that picture, then shows it again:
// the first showing must keep the picture as it was then.
TEST_F(PartialRedrawTest, APictureDrawnIntoAfterItWasShownKeepsItsEarlierLookThere)
{
    RefPtr<RenderTarget> picture = RenderTarget::createOffscreen(20, 20);
    RefPtr<Surface> stamp = makeTexture(20, 20, distinctTexel);
    // The picture is captured by reference, so the lambda paints whichever one the variable holds
    // when it is called.
    const auto drawFrame = [&](Renderer& r, RenderTarget* screen, int frame) {
        r.pushTarget(screen);
        r.clear({0, 0, 0, 255});
        // At this point the picture still holds what earlier frames painted; the paint of this
        // frame comes only after this showing.
        QuadCommand shown = plainQuad(picture->surface(), 10, 10);
        r.drawQuad(shown);
        // Pushed while the screen is still active, so the pop below returns to the screen in the
        // middle of its frame.
        r.pushTarget(picture);
        // Runs from -3 in frame 0 to 1 in frame 4, so position and tint both differ each time and
        // a strip of older paint stays visible at one side.
        QuadCommand paint = plainQuad(stamp.get(), static_cast<float>(frame % 7) - 3, 0);
        paint.color = {static_cast<uint8_t>(40 * frame), 255, 255};
        r.drawQuad(paint);
        r.popTarget();
        shown.transform = AffineTransform::translation(60, 10);
        r.drawQuad(shown);
        r.popTarget();
    };
    RefPtr<RenderTarget> kept = scaledScreen(), whole = scaledScreen();
    // The picture is not cleared between frames. If both renderers painted the same one, the
    // second would show it one paint ahead.
    RefPtr<RenderTarget> picturesWhole = RenderTarget::createOffscreen(20, 20);
    for (int frame = 0; frame < 5; ++frame) {
        drawFrame(partial, kept, frame);
        std::swap(picture, picturesWhole);  // each renderer paints a picture of its own
        drawFrame(renderer, whole, frame);
        std::swap(picture, picturesWhole);
        ASSERT_TRUE(samePixels(*kept->surface(), *whole->surface())) << "frame " << frame;
    }
}

}  // namespace
}  // namespace stage::testing
