#pragma once
// Scaling and turning. Angles are degrees clockwise, like Node::setRotation; the x and y forms
// turn the two rotation-skew axes separately.

#include "time/ActionInterval.h"

namespace stage {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override { return create(_duration, _endX, _endY); }
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    float _startX = 1, _startY = 1;
    float _endX, _endY;
};

// Multiplies the scale the target starts with.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy(float duration, float factorX, float factorY);
    ScaleBy* clone() const override { return create(_duration, _factorX, _factorY); }
    ScaleBy* reverse() const override { return create(_duration, 1 / _factorX, 1 / _factorY); }
    void startWithTarget(Node* target) override;

private:
    float _factorX, _factorY;
};

// Turns to an angle the shortest way round (at most half a turn) and ends on the angle given.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees) { return create(duration, degrees, degrees); }
    static RotateTo* create(float duration, float degreesX, float degreesY);
    RotateTo(float duration, float degreesX, float degreesY);
    RotateTo* clone() const override { return create(_duration, _endX, _endY); }
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    float _endX, _endY;
    float _startX = 0, _startY = 0;
    float _turnX = 0, _turnY = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees) { return create(duration, degrees, degrees); }
    static RotateBy* create(float duration, float degreesX, float degreesY);
    RotateBy(float duration, float degreesX, float degreesY);
    RotateBy* clone() const override { return create(_duration, _turnX, _turnY); }
    RotateBy* reverse() const override { return create(_duration, -_turnX, -_turnY); }
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    float _turnX, _turnY;
    float _startX = 0, _startY = 0;
};

}  // namespace stage
