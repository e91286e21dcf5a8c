#pragma once
// Evaluates a script's conditions against the running application: its scene, the key-value
// store, the writable folder, the sound output and what the host reports.

#include "script/ScriptSyntax.h"

#include <string>

namespace stage::testkit {
class HeadlessStage;
}

namespace festoria::script {

class ScriptHost;
class SoundWatch;

struct Verdict {
    bool holds = false;
    std::string found;  // what is there, phrased to follow "found"
};

class ConditionChecker {
public:
    ConditionChecker(const stage::testkit::HeadlessStage& stage, ScriptHost& host, SoundWatch& sounds)
        : _stage(stage), _host(host), _sounds(sounds) {}

    // A `sound` check that holds moves the sound watch on, also inside `not`.
    Verdict evaluate(const Condition& condition);

private:
    Verdict operator()(const check::Scene& check) const;
    Verdict operator()(const check::NodeVisible& check) const;
    Verdict operator()(const check::PictureVisible& check) const;
    Verdict operator()(const check::NodeExists& check) const;
    Verdict operator()(const check::WidgetEnabled& check) const;
    Verdict operator()(const check::NodeCount& check) const;
    Verdict operator()(const check::Store& check) const;
    Verdict operator()(const check::File& check) const;
    Verdict operator()(const check::ImageSize& check) const;
    Verdict operator()(const check::FileCount& check) const;
    Verdict operator()(const check::Sound& check);
    Verdict operator()(const check::Music& check);
    Verdict operator()(const check::Dialog& check) const;
    Verdict operator()(const check::Position& check) const;
    Verdict operator()(const check::Scale& check) const;
    Verdict operator()(const check::Ended& check) const;

    const stage::testkit::HeadlessStage& _stage;
    ScriptHost& _host;
    SoundWatch& _sounds;
};

}  // namespace festoria::script
