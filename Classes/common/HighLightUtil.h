#pragma once
// A brightness highlight for any sprite (or a widget's picture), and an action that animates it:
// 1.0 shows the picture as it is, 1.3 makes it 30 % brighter.

#include "time/ActionInterval.h"

namespace stage {
class EffectProgram;
class Node;
}  // namespace stage

class HighLightUtil {
public:
    static constexpr const char* kProgramName = "highlightAction";
    static constexpr const char* kUniform = "highLight";

    // Gives the node's picture its own copy of the highlight program (unless its program already
    // has the uniform "highLight") and sets the uniform to `value`. Nodes without a picture are
    // left alone.
    static void setHiLight(stage::Node* node, float value);

    // The program in the program cache, added to it on first use.
    static stage::EffectProgram* getProgram();
};

// Moves the highlight of its target from `from` to `to` over its duration.
class HigthLIghtAction : public stage::ActionInterval {
public:
    static HigthLIghtAction* create(float duration, float from, float to);

    HigthLIghtAction* clone() const override;
    HigthLIghtAction* reverse() const override;
    void update(float progress) override;

    HigthLIghtAction(float from, float to) : _from(from), _to(to) {}  // use create()

private:
    float _from;
    float _to;
};
