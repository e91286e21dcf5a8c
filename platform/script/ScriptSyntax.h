#pragma once
// A *.fest script once parsed: where a finger goes (targets), what a check looks at
// (conditions), and the commands of each line.

#include "core/Math.h"
#include "script/ServiceChoice.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace festoria::script {

struct Target {
    enum class Kind {
        Node,          // NAME: the centre of its bounding box
        NodeFraction,  // NAME@FX,FY: fractions of its content size
        NodeOffset,    // NAME+DX,DY: its centre moved by points
        Point,         // X,Y in design points
        Picture,       // picture "PATH": the first visible sprite showing it
    };
    Kind kind = Kind::Point;
    std::string name;   // the node's name or the picture's path
    stage::Vec2 value;  // the fractions, the offset or the point
    bool operator==(const Target&) const = default;
};

enum class Comparison { Equal, AtLeast, AtMost };

// A value of the key-value store as a script writes it: true/false, an integer, a number with a
// fraction, or a quoted text.
using StoreValue = std::variant<bool, int, float, std::string>;

// The checks a condition can make; `hidden`, `absent` and `not` are negations of these.
namespace check {
struct Scene { std::string className; bool operator==(const Scene&) const = default; };
struct NodeVisible { std::string name; bool operator==(const NodeVisible&) const = default; };
struct PictureVisible { std::string path; bool operator==(const PictureVisible&) const = default; };
struct NodeExists { std::string name; bool operator==(const NodeExists&) const = default; };
struct WidgetEnabled {
    std::string name;
    bool enabled = true;  // `enabled NAME`, or false for `disabled NAME`
    bool operator==(const WidgetEnabled&) const = default;
};
struct NodeCount {
    std::string name;
    Comparison comparison = Comparison::Equal;
    int count = 0;
    bool operator==(const NodeCount&) const = default;
};
struct Store { std::string key; StoreValue value; bool operator==(const Store&) const = default; };
struct File { std::string path; bool operator==(const File&) const = default; };
struct ImageSize {
    std::string path;
    int width = 0, height = 0;
    bool operator==(const ImageSize&) const = default;
};
struct FileCount {
    std::string dir;
    Comparison comparison = Comparison::AtLeast;
    int count = 0;
    bool operator==(const FileCount&) const = default;
};
struct Sound { std::string path; bool operator==(const Sound&) const = default; };
struct Music { std::string path; bool operator==(const Music&) const = default; };
struct Dialog { std::string text; bool operator==(const Dialog&) const = default; };
struct Position {
    std::string name;
    stage::Vec2 position;
    float tolerance = 1;
    bool operator==(const Position&) const = default;
};
struct Scale {
    std::string name;
    float scale = 1;
    float tolerance = 0.01f;
    bool operator==(const Scale&) const = default;
};
struct Ended { bool operator==(const Ended&) const = default; };
}  // namespace check

using Check = std::variant<check::Scene, check::NodeVisible, check::PictureVisible, check::NodeExists,
                           check::WidgetEnabled, check::NodeCount, check::Store, check::File, check::ImageSize,
                           check::FileCount, check::Sound, check::Music, check::Dialog, check::Position,
                           check::Scale, check::Ended>;

struct Condition {
    Check check;
    bool negated = false;
    bool operator==(const Condition&) const = default;
};

namespace command {
struct Wait { double seconds = 0; bool operator==(const Wait&) const = default; };
struct Until {
    Condition condition;
    double within = 10;
    bool operator==(const Until&) const = default;
};
struct Expect { Condition condition; bool operator==(const Expect&) const = default; };
struct Tap { Target target; bool operator==(const Tap&) const = default; };
struct Press { Target target; bool operator==(const Press&) const = default; };
struct Move {
    Target target;
    double seconds = 0.3;
    bool operator==(const Move&) const = default;
};
struct Release { bool operator==(const Release&) const = default; };
struct Drag {
    Target from, to;
    double seconds = 0.5;
    bool operator==(const Drag&) const = default;
};
struct Pinch {
    Target target;
    float factor = 1;
    double seconds = 0.5;
    bool operator==(const Pinch&) const = default;
};
struct Turn {
    Target target;
    float degrees = 0;  // counter-clockwise
    double seconds = 0.5;
    bool operator==(const Turn&) const = default;
};
struct KeyBack { bool operator==(const KeyBack&) const = default; };
struct Shot { std::string name; bool operator==(const Shot&) const = default; };
struct Print {
    enum class What { Tree, Store, Files };
    What what = What::Tree;
    bool operator==(const Print&) const = default;
};
struct SetMultitouch { bool on = false; bool operator==(const SetMultitouch&) const = default; };
struct SetStore { std::string key; StoreValue value; bool operator==(const SetStore&) const = default; };
struct Services { ServiceChoice choice; bool operator==(const Services&) const = default; };
}  // namespace command

using Command = std::variant<command::Wait, command::Until, command::Expect, command::Tap, command::Press,
                             command::Move, command::Release, command::Drag, command::Pinch, command::Turn,
                             command::KeyBack, command::Shot, command::Print, command::SetMultitouch,
                             command::SetStore, command::Services>;

// One line of the file. Blank and comment-only lines are not kept.
struct ScriptLine {
    int number = 0;           // from 1
    std::string source;       // as written, without the comment and the surrounding blanks
    std::optional<Command> command;
    std::string error;        // why the line is malformed, when there is no command
};

}  // namespace festoria::script
