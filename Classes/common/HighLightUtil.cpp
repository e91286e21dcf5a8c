/*
 * Sets a brightness uniform on the sprite behind a node, installing the effect program when the
 * sprite's own lacks that uniform. The action drives the same setter on each update, so the
 * program is installed on the first one and reused afterwards.
 */
#include "HighLightUtil.h"

#include "core/Ref.h"
#include "render/HighlightProgram.h"
#include "scene/Sprite.h"
#include "ui/Widget.h"

namespace {

// The sprite that shows the node's picture: the node itself, or a widget's renderer.
stage::Sprite* pictureOf(stage::Node* node)
{
    if (auto* sprite = dynamic_cast<stage::Sprite*>(node))
        return sprite;
    // A widget whose renderer is not a sprite yields null here, and setHiLight then does nothing.
    if (auto* widget = dynamic_cast<stage::ui::Widget*>(node))
        return dynamic_cast<stage::Sprite*>(widget->getVirtualRenderer());
    return nullptr;
}

}  // namespace

stage::EffectProgram* HighLightUtil::getProgram()
{
    stage::ProgramCache& cache = stage::ProgramCache::getInstance();
    if (stage::EffectProgram* cached = cache.getProgram(kProgramName))
        return cached;
    auto* program = stage::makeAutoreleased<stage::HighlightProgram>(kProgramName);
    cache.addProgram(program);
    return program;
}

void HighLightUtil::setHiLight(stage::Node* node, float value)
{
    stage::Sprite* sprite = pictureOf(node);
    if (!sprite)
        return;
    stage::EffectProgram* program = sprite->getEffectProgram();
    if (!program || !program->hasUniform(kUniform)) {
        // The sprite clones the cached program, so each sprite keeps its own value.
        sprite->setEffectProgram(getProgram());
        // Fetched again because the sprite now holds its own clone; a value set on the cached
        // program would not reach it.
        program = sprite->getEffectProgram();
    }
    program->setUniform(kUniform, value);
}

HigthLIghtAction* HigthLIghtAction::create(float duration, float from, float to)
{
    auto* action = stage::makeAutoreleased<HigthLIghtAction>(from, to);
    action->initWithDuration(duration);
    return action;
}

HigthLIghtAction* HigthLIghtAction::clone() const { return create(getDuration(), _from, _to); }

HigthLIghtAction* HigthLIghtAction::reverse() const { return create(getDuration(), _to, _from); }

// From 1.0 to 1.3, a progress of 0.5 sets 1.15.
void HigthLIghtAction::update(float progress) { HighLightUtil::setHiLight(_target, lerp(_from, _to, progress)); }
