/*
 * Holds the uniforms of effect programs and a cache of programs by name. A change of uniforms
 * takes a fresh stamp as the version, which a frame recording compares to tell whether a quad
 * would look different.
 */
#include "render/Renderer.h"

#include "core/UniqueStamp.h"
#include "render/HighlightProgram.h"

#include <utility>

namespace stage {

EffectProgram::EffectProgram(std::string name) : _name(std::move(name)), _version(nextUniqueStamp()) {}

void EffectProgram::setUniform(const std::string& name, float value)
{
    _uniforms[name] = value;
    // The stamp is new even when the value is the same as before.
    _version = nextUniqueStamp();
}

void EffectProgram::copyUniformsFrom(const EffectProgram& other)
{
    _uniforms = other._uniforms;
    _version = nextUniqueStamp();
}

float EffectProgram::getUniform(const std::string& name, float fallback) const
{
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? fallback : it->second;
}

ProgramCache& ProgramCache::getInstance()
{
    static ProgramCache cache;
    return cache;
}

ProgramCache::ProgramCache()
{
    auto* highlight = new HighlightProgram();
    addProgram(highlight);
    // The cache has its own hold on the program by now.
    highlight->release();
}

void ProgramCache::addProgram(EffectProgram* program)
{
    if (program)
        _programs[program->getName()] = program;
}

EffectProgram* ProgramCache::getProgram(const std::string& name) const
{
    auto it = _programs.find(name);
    return it == _programs.end() ? nullptr : it->second.get();
}

}  // namespace stage
