/*
 * Turns recipe JSON into picture jobs, each a PictureRecipe with a hash of what it was made from.
 * parsePictureStyle reads the shared style first; parsePictureGroup lays a file's own palette,
 * parts and lets over it, expands families and calls parsePicture for each picture. From there
 * parseNodes and parseNode call each other down the tree of shapes, with parseLook and
 * parseGeometry reading the leaves. A Context copied at each node carries inherited settings
 * downwards, so a change reaches descendants but not siblings. Faults go out through the node's
 * fail(), and the code after such a call relies on it not returning.
 */
#include "PictureParser.h"

#include <cmath>
#include <stdexcept>

#include "Geometry.h"
#include "Hash.h"
#include "PictureFamily.h"
#include "RecipeError.h"

namespace assetgen {

namespace {

Rgba parseColor(const JsonNode& node, const Palette& palette, const std::optional<Rgba>& accent)
{
    // "name", "#rrggbb[aa]", then optional ":0.2" (darker; negative = lighter) and "@0.5" (alpha).
    std::string text = node.string();
    double alpha = 1, shadeBy = 0;
    try {
        if (auto at = text.find('@'); at != std::string::npos) {
            alpha = std::stod(text.substr(at + 1));
            text.resize(at);
        }
        if (auto colon = text.find(':'); colon != std::string::npos) {
            shadeBy = std::stod(text.substr(colon + 1));
            text.resize(colon);
        }
    } catch (const std::logic_error&) {
        // std::stod throws invalid_argument for text that is no number and out_of_range for one
        // too large; both are logic_errors and end up here.
        node.fail("bad colour modifier in \"" + node.string() + "\"");
    }
    Rgba color;
    if (text == "accent") {
        if (!accent)
            node.fail("\"accent\" used where no accent colour is given");
        color = *accent;
    } else if (auto hex = parseHexColor(text)) {
        color = *hex;
    } else if (auto named = palette.find(text); named != palette.end()) {
        color = named->second;
    } else {
        node.fail("unknown colour \"" + text + "\"");
    }
    if (shadeBy != 0)
        color = shadeColor(color, shadeBy);
    // The modifier multiplies the alpha the colour already has, so "@0.5" on a half-transparent
    // palette colour leaves a quarter.
    color.a *= alpha;
    return color;
}

// What a shape inherits from the nodes and file around it. The raw pointers are borrowed, so the
// style, palette, parts and fonts must outlive the parse of the picture.
struct Context {
    const PictureStyle* style;
    const Palette* palette;
    // Null until parsePictureGroup sets it, since each picture gets a library of its own.
    const PartLibrary* parts;
    std::shared_ptr<MemberValues> values;  // what "{...}" in the parts used here means
    const FontFiles* fonts;
    double outlineWidth;
    double shade;
    // Empty means each shape derives its outline from its own colour, darkened by the style's
    // `darken`.
    std::optional<Rgba> outlineColor;
    std::optional<Rgba> accent;
    // Counts the levels of nested shapes; parseNode stops at a limit, which ends a part that uses
    // itself.
    int depth = 0;
};

// A string gives a solid colour or "none"; an object gives a gradient. Stops carry no positions of
// their own and are spread evenly: three stops sit at 0, 0.5 and 1.
Paint parsePaint(const JsonNode& node, const Context& ctx)
{
    Paint paint;
    if (node.isString()) {
        if (node.string() == "none")
            return paint;
        paint.kind = Paint::Kind::Solid;
        paint.color = parseColor(node, *ctx.palette, ctx.accent);
        return paint;
    }
    node.allowOnly({"linear", "radial", "stops"});
    std::vector<double> coords;
    if (auto linear = node.find("linear")) {
        paint.kind = Paint::Kind::Linear;
        coords = linear->numbers(4);
    } else if (auto radial = node.find("radial")) {
        paint.kind = Paint::Kind::Radial;
        coords = radial->numbers(3);
    } else {
        node.fail("a gradient needs \"linear\": [x0, y0, x1, y1] or \"radial\": [cx, cy, r]");
    }
    std::copy(coords.begin(), coords.end(), paint.coords);
    const auto stops = node.at("stops").items();
    // Checked before the loop below, which divides by the number of stops less one.
    if (stops.size() < 2)
        node.fail("a gradient needs at least two stops");
    for (size_t i = 0; i < stops.size(); ++i)
        paint.stops.emplace_back(static_cast<double>(i) / (stops.size() - 1), parseColor(stops[i], *ctx.palette, ctx.accent));
    // parseLook needs a single colour to darken for the outline, and the first stop stands in for
    // the whole gradient.
    paint.color = paint.stops.front().second;
    return paint;
}

// Keys that are absent keep the identity transform. It serves both a whole shape and a repeat's
// "step", so checking for stray keys is left to the caller.
Transform parseTransform(const JsonNode& node)
{
    Transform t;
    if (auto translate = node.find("translate")) {
        auto v = translate->numbers(2);
        t.tx = v[0];
        t.ty = v[1];
    }
    t.rotate = node.number("rotate", 0);
    if (auto scale = node.find("scale")) {
        // One number scales both directions alike; a pair gives x and y separately.
        if (scale->isNumber()) {
            t.sx = t.sy = scale->number();
        } else {
            auto v = scale->numbers(2);
            t.sx = v[0];
            t.sy = v[1];
        }
    }
    if (auto about = node.find("about")) {
        auto v = about->numbers(2);
        t.px = v[0];
        t.py = v[1];
    }
    return t;
}

std::vector<PictureNode> parseNodes(const JsonNode& list, const Context& ctx);

// `kind` must be one of the geometry kinds: whatever matches none of the tests is read as "path".
// The radius rounds corners, so only rect, poly and star use it.
PathData parseGeometry(const JsonNode& node, const std::string& kind)
{
    const JsonNode value = node.at(kind);
    const double radius = node.number("radius", 0);
    if (kind == "circle") {
        auto v = value.numbers(3);
        return ellipsePath(v[0], v[1], v[2], v[2]);
    }
    if (kind == "ellipse") {
        auto v = value.numbers(4);
        return ellipsePath(v[0], v[1], v[2], v[3]);
    }
    if (kind == "rect") {
        auto v = value.numbers(4);
        return roundedRectPath(v[0], v[1], v[2], v[3], radius);
    }
    if (kind == "poly") {
        std::vector<Point> corners;
        for (const auto& corner : value.items()) {
            auto v = corner.numbers(2);
            corners.emplace_back(v[0], v[1]);
        }
        if (corners.size() < 3)
            value.fail("a polygon needs at least three corners");
        return roundedPolygonPath(corners, radius);
    }
    if (kind == "star") {
        auto v = value.numbers(5);
        // The count of points is cut to a whole number below, so 5.9 makes five points; testing
        // for at least 2 first keeps the result at 2 or more.
        if (v[4] < 2)
            value.fail("a star needs at least two points");
        return starPath(v[0], v[1], v[2], v[3], static_cast<int>(v[4]), radius);
    }
    if (kind == "heart") {
        auto v = value.numbers(3);
        return heartPath(v[0], v[1], v[2]);
    }
    // "path": SVG path data, one string or a list of strings read as one.
    std::string text;
    if (value.isArray()) {
        // The space keeps numbers at the joint apart: "L 10" followed by "20" must read as 10 and
        // 20, not 1020.
        for (const auto& piece : value.items())
            text += piece.string() + " ";
    } else {
        text = value.string();
    }
    try {
        return parsePathData(text);
    } catch (const std::invalid_argument& error) {
        // The path parser knows nothing of the recipe, so its message is raised again on the node
        // it came from.
        value.fail(error.what());
    }
}

// parseNode looks for these keys to decide what a shape is. A new kind needs an entry here, one in
// parseNode's list of allowed keys, and a branch in parseNode or parseGeometry, or it would be
// read as path data.
constexpr std::string_view kKinds[] = {"circle", "ellipse", "rect", "poly", "star", "heart", "path",
                                       "text", "group", "use", "repeat"};

// Fills in paint and outline for shapes and texts; groups pass settings on to their children
// instead. Fill and stroke have to be read first, because the outline's colour is derived from
// them.
void parseLook(const JsonNode& node, const Context& ctx, PictureNode& out)
{
    if (auto fill = node.find("fill"))
        out.fill = parsePaint(*fill, ctx);
    if (auto stroke = node.find("stroke")) {
        out.stroke = parsePaint(*stroke, ctx);
        out.strokeWidth = node.number("width", 3);
    }
    out.shade = node.number("shade", ctx.shade);
    out.opacity = node.number("opacity", 1);
    out.outlineWidth = ctx.outlineWidth;
    // A boolean switches the inherited outline: true keeps the width from the context, false makes
    // it 0. A number replaces the width for this shape alone.
    if (auto outline = node.find("outline")) {
        if (outline->raw().is_boolean())
            out.outlineWidth = outline->raw().get<bool>() ? ctx.outlineWidth : 0;
        else
            out.outlineWidth = outline->number();
    }
    // The fill decides the outline's colour, and a shape that is only a line uses the line's
    // colour.
    const Paint& base = out.fill.kind != Paint::Kind::None ? out.fill : out.stroke;
    if (auto color = node.find("outline_color"))
        out.outlineColor = parseColor(*color, *ctx.palette, ctx.accent);
    else
        out.outlineColor = ctx.outlineColor.value_or(shadeColor(base.color, ctx.style->darken));
    // With neither fill nor stroke there is no colour to darken, so the outline is dropped unless
    // its colour is given outright.
    if (base.kind == Paint::Kind::None && !node.has("outline_color"))
        out.outlineWidth = 0;
}

// Reads one shape and everything below it. The order matters: the accent and the group defaults go
// into `ctx` before any child is parsed, because children take their own copy of it.
PictureNode parseNode(const JsonNode& node, const Context& outer)
{
    if (!node.isObject())
        node.fail("a shape must be an object");
    // Without this limit a part that uses itself would recurse until the stack ran out.
    if (outer.depth > 32)
        node.fail("parts nest too deeply (does a part use itself?)");
    node.allowOnly({"circle", "ellipse", "rect", "poly", "star", "heart", "path", "text", "group", "use",
                    "repeat", "radius", "fill", "stroke", "width", "shade", "outline", "outline_color",
                    "opacity", "translate", "rotate", "scale", "about", "clip", "shapes", "step", "cycle",
                    "accent", "font", "size", "at", "align", "wobble", "spacing", "merge", "let", "as"});
    std::string kind;
    // The loop goes on after a match, so a shape with two kinds is reported with both names
    // instead of quietly taking the first.
    for (auto candidate : kKinds) {
        if (node.has(candidate)) {
            if (!kind.empty())
                node.fail("a shape has one of circle, ellipse, rect, poly, star, heart, path, text, group, use, repeat; this one has \"" + kind + "\" and \"" + std::string(candidate) + "\"");
            kind = candidate;
        }
    }
    if (kind.empty())
        node.fail("a shape needs one of circle, ellipse, rect, poly, star, heart, path, text, group, use, repeat");

    if (node.has("let") && kind != "use")
        node.at("let").fail("\"let\" gives names to a part, so it goes with \"use\"");
    Context ctx = outer;
    ctx.depth++;
    // The colour is read against the enclosing accent, so "accent:0.2" here means a darker shade
    // of the one outside.
    if (auto accent = node.find("accent"))
        ctx.accent = parseColor(*accent, *ctx.palette, outer.accent);

    PictureNode out;
    out.transform = parseTransform(node);
    // These three all become groups in the model. Opacity stays on the group and fades it as a
    // whole, while outline, shade and outline colour are handed down through `ctx`.
    if (kind == "group" || kind == "use" || kind == "repeat") {
        out.kind = PictureNode::Kind::Group;
        out.opacity = node.number("opacity", 1);
        // A group's outline and shade are its children's defaults.
        if (auto outline = node.find("outline"))
            ctx.outlineWidth = outline->raw().is_boolean() ? (outline->raw().get<bool>() ? outer.style->outlineWidth : 0) : outline->number();
        ctx.shade = node.number("shade", ctx.shade);
        if (auto color = node.find("outline_color"))
            ctx.outlineColor = parseColor(*color, *ctx.palette, ctx.accent);
        out.merge = node.boolean("merge", false);
        // Only the path of the clip shape is kept, so its points count in the group's own
        // coordinates.
        if (auto clip = node.find("clip")) {
            PictureNode clipShape = parseNode(*clip, ctx);
            if (clipShape.kind != PictureNode::Kind::Shape)
                clip->fail("a clip must be a single shape");
            out.clip = std::move(clipShape.path);
        }
    }
    if (kind == "group") {
        out.children = parseNodes(node.at("group"), ctx);
    } else if (kind == "use") {
        const std::string name = node.at("use").string();
        const auto found = ctx.parts->find(name, ctx.values, node.find("let"));
        if (!found)
            node.at("use").fail("unknown part \"" + name + "\"");
        // Set before the part is parsed, so that parts used inside it see the names this "use"
        // gave.
        ctx.values = found->values;
        out.children = found->part.isArray() ? parseNodes(found->part, ctx) : std::vector{parseNode(found->part, ctx)};
    } else if (kind == "repeat") {
        const int count = static_cast<int>(node.at("repeat").number());
        if (count < 1 || count > 1000)
            node.at("repeat").fail("a repeat count is between 1 and 1000");
        // Without a "step" this stays the identity and the copies lie on top of each other.
        Transform step;
        if (auto stepNode = node.find("step")) {
            stepNode->allowOnly({"translate", "rotate", "scale"});
            step = parseTransform(*stepNode);
        }
        // Copies take these colours in turn as their accent: with three colours, copy 4 gets
        // colour 1, both counted from 0.
        std::vector<Rgba> cycle;
        if (auto cycleNode = node.find("cycle")) {
            for (const auto& color : cycleNode->items())
                cycle.push_back(parseColor(color, *ctx.palette, ctx.accent));
        }
        const JsonNode shapes = node.at("shapes");
        // "as": a name counting the copies, 0 upwards, for the "{...}" in their shapes.
        const std::string counter = node.string("as", "");
        // Copies differ only by their accent unless they are counted, so each accent is read once.
        std::vector<std::optional<std::vector<PictureNode>>> byAccent(std::max<size_t>(1, cycle.size()));
        for (int i = 0; i < count; ++i) {
            Context copyCtx = ctx;
            if (!cycle.empty())
                copyCtx.accent = cycle[i % cycle.size()];
            PictureNode copy;
            copy.kind = PictureNode::Kind::Group;
            // Copy i gets the step applied i times, each component on its own: translate [10, 0]
            // with scale 0.9 puts copy 2 at x 20 with scale 0.81. Copy 0 is unchanged, since any
            // scale to the power 0 is 1.
            copy.transform.tx = step.tx * i;
            copy.transform.ty = step.ty * i;
            copy.transform.rotate = step.rotate * i;
            copy.transform.sx = std::pow(step.sx, i);
            copy.transform.sy = std::pow(step.sy, i);
            // Each copy turns about the repeat's "about" point, so a rotate step of 30 with 12
            // copies makes a full ring, copy 3 standing at 90 degrees.
            copy.transform.px = out.transform.px;
            copy.transform.py = out.transform.py;
            // Counted copies may differ in any value, so each is worked out and parsed anew.
            // Noting the result puts it into the picture's hash, so a change in what the counter
            // produces changes the hash too.
            if (!counter.empty()) {
                copyCtx.values = ctx.values->with(counter, i);
                const JsonNode counted = copyCtx.values->workOut(shapes);
                ctx.parts->note(counted);
                copy.children = parseNodes(counted, copyCtx);
            } else {
                // This index matches the one into `cycle`, so a slot holds shapes parsed with
                // exactly this accent; without a cycle there is a single slot.
                auto& shared = byAccent[i % byAccent.size()];
                if (!shared)
                    shared = parseNodes(shapes, copyCtx);
                // Copied, not moved, because later copies with the same accent take from the same
                // slot.
                copy.children = *shared;
            }
            out.children.push_back(std::move(copy));
        }
        // The pivot belongs to the steps; the repeat itself only moves.
        out.transform.px = out.transform.py = 0;
    } else if (kind == "text") {
        out.kind = PictureNode::Kind::Text;
        out.text.text = node.at("text").string();
        const std::string font = node.at("font").string();
        // Recipes name fonts by the pack's names; the painter needs the file, so the name is
        // resolved here and an unknown one is reported at its place.
        auto file = ctx.fonts->find(font);
        if (file == ctx.fonts->end())
            node.at("font").fail("unknown font \"" + font + "\" (fonts.json lists the pack's fonts)");
        out.text.fontFile = file->second;
        out.text.size = node.number("size", 32);
        auto at = node.at("at").numbers(2);
        out.text.x = at[0];
        out.text.y = at[1];
        const std::string align = node.string("align", "center");
        if (align != "center" && align != "left")
            node.at("align").fail("align is \"center\" or \"left\"");
        out.text.centred = align == "center";
        out.text.wobble = node.number("wobble", 0);
        out.text.spacing = node.number("spacing", 0);
        parseLook(node, ctx, out);
    } else {
        out.kind = PictureNode::Kind::Shape;
        out.path = parseGeometry(node, kind);
        parseLook(node, ctx, out);
    }
    return out;
}

// A single object is accepted as a list of one, so "group", "shapes" and "over" may be written
// without brackets.
std::vector<PictureNode> parseNodes(const JsonNode& list, const Context& ctx)
{
    std::vector<PictureNode> nodes;
    if (list.isObject()) {
        nodes.push_back(parseNode(list, ctx));
        return nodes;
    }
    for (const auto& item : list.items())
        nodes.push_back(parseNode(item, ctx));
    return nodes;
}

// Takes the palette by value, so the caller's stays as it was. The colour is worked out before it
// is stored, so "pink": "pink:0.1" darkens the inherited pink. There is no accent at this level,
// so naming it fails.
Palette parsePalette(const JsonNode& node, Palette palette)
{
    for (const auto& [name, value] : node.members()) {
        // Palette entries may name earlier entries, so a scene can alias the shared colours.
        palette[name] = parseColor(value, palette, std::nullopt);
    }
    return palette;
}

// The `shadow` passed in holds the defaults; keys left out of the node keep its values.
Shadow parseShadow(const JsonNode& node, const Palette& palette, Shadow shadow)
{
    node.allowOnly({"offset", "blur", "color"});
    if (auto offset = node.find("offset")) {
        auto v = offset->numbers(2);
        shadow.dx = v[0];
        shadow.dy = v[1];
    }
    shadow.blur = node.number("blur", shadow.blur);
    if (auto color = node.find("color"))
        shadow.color = parseColor(*color, palette, std::nullopt);
    return shadow;
}

}  // namespace

// The palette is read before the shadow, whose colour may name a palette entry. Parts are stored
// as raw nodes and parsed only where used, since their colours and sizes depend on the accent and
// values there.
PictureStyle parsePictureStyle(const JsonNode& document)
{
    document.allowOnly({"palette", "outline", "darken", "shade", "shadow", "parts"});
    PictureStyle style;
    if (auto palette = document.find("palette"))
        style.palette = parsePalette(*palette, {});
    style.outlineWidth = document.number("outline", style.outlineWidth);
    style.darken = document.number("darken", style.darken);
    style.shade = document.number("shade", style.shade);
    if (auto shadow = document.find("shadow"))
        style.shadow = parseShadow(*shadow, style.palette, style.shadow);
    if (auto parts = document.find("parts")) {
        for (auto& [name, part] : parts->members())
            style.parts.emplace(name, part);
    }
    // Goes into the hash of each picture built on this style, so a change anywhere in the style
    // document alters them all.
    style.fingerprint = hashOf(document.raw().dump());
    return style;
}

namespace {

// One picture entry (a plain one, or one member of a family worked out already). `inputs` holds
// what the whole file contributes; the entry and the picture it is "like" are added here.
PictureJob parsePicture(const JsonNode& entry, const Context& ctx, const std::map<std::string, JsonNode>& byName,
                        Hasher inputs)
{
    entry.allowOnly({"name", "size", "shapes", "shadow", "like", "scale", "grey", "over"});
    const PictureStyle& shared = *ctx.style;
    PictureJob job;
    PictureRecipe& recipe = job.recipe;
    recipe.output = entry.at("name").string();
    // `byName` holds the pictures of this file parsed so far, family members included, so a clash
    // between a member and a plain picture is found too.
    if (byName.count(recipe.output))
        entry.at("name").fail("\"" + recipe.output + "\" is named twice");

    // "like": start from another picture of this file (its size, shapes and shadow).
    const JsonNode* base = &entry;
    inputs.add(entry.raw().dump());
    if (auto like = entry.find("like")) {
        auto target = byName.find(like->string());
        if (target == byName.end())
            like->fail("\"" + like->string() + "\" is not an earlier picture of this file");
        base = &target->second;
        // The base's text is hashed as well, since a change there alters this picture without
        // touching its own entry.
        inputs.add(base->raw().dump());
    }
    // Shapes, size and shadow are each looked up separately, so an entry can replace one and take
    // the others from its base.
    const JsonNode& shapeSource = entry.has("shapes") ? entry : *base;
    const JsonNode& sizeSource = entry.has("size") ? entry : *base;
    auto size = sizeSource.at("size").numbers(2);
    if (size[0] < 1 || size[1] < 1 || size[0] > 4096 || size[1] > 4096)
        sizeSource.at("size").fail("a size is between 1 and 4096 in each direction");
    recipe.width = static_cast<int>(size[0]);
    recipe.height = static_cast<int>(size[1]);
    recipe.scale = entry.number("scale", 1);
    // Size [200, 120] allows a scale of 20 (4000 pixels) but not 21 (4200). The default scale 1
    // always passes after the check above, so "scale" is present whenever this fails.
    if (recipe.scale <= 0 || recipe.scale * std::max(size[0], size[1]) > 4096)
        entry.at("scale").fail("the scaled picture must stay within 4096 pixels");
    recipe.shapes = parseNodes(shapeSource.at("shapes"), ctx);
    const JsonNode& shadowSource = entry.has("shadow") ? entry : *base;
    // True takes the style's shadow, false means none even if the base has one, and an object
    // changes single values of the style's shadow.
    if (auto shadow = shadowSource.find("shadow")) {
        if (shadow->raw().is_boolean()) {
            if (shadow->raw().get<bool>())
                recipe.shadow = shared.shadow;
        } else {
            recipe.shadow = parseShadow(*shadow, *ctx.palette, shared.shadow);
        }
    }
    recipe.grey = entry.number("grey", 0);
    if (auto over = entry.find("over"))
        recipe.over = parseNodes(*over, ctx);
    // What "{...}" came to in the parts and counted repeats is part of what it is made from.
    job.inputHash = inputs.add(ctx.parts->worked()).hex();
    return job;
}

}  // namespace

// Lays the file's palette, parts and lets over the shared style, then parses the pictures in file
// order, which "like" depends on.
std::vector<PictureJob> parsePictureGroup(const JsonNode& document, const PictureStyle& shared, const FontFiles& fonts)
{
    document.allowOnly({"palette", "parts", "let", "pictures"});
    Palette palette = shared.palette;
    if (auto own = document.find("palette"))
        palette = parsePalette(*own, palette);
    // A file's part replaces a shared one of the same name, for this file only.
    std::map<std::string, JsonNode> parts = shared.parts;
    if (auto own = document.find("parts")) {
        for (auto& [name, part] : own->members())
            parts.insert_or_assign(name, part);
    }
    std::map<std::string, JsonNode> lets;
    if (auto own = document.find("let")) {
        for (auto& [name, value] : own->members())
            lets.emplace(name, value);
    }
    // A plain picture knows the file's "let" only, in the parts it uses.
    const auto fileValues = std::make_shared<MemberValues>(std::map<std::string, double>{}, lets);
    Context ctx{&shared, &palette, nullptr, fileValues, &fonts, shared.outlineWidth, shared.shade, std::nullopt, std::nullopt};

    // Collects what all pictures of the file share. The file's "let" is left out here: its values
    // enter a picture's hash through the worked-out entry and parts, so changing a name touches
    // only the pictures that use it.
    Hasher groupHash;
    groupHash.add(shared.fingerprint);
    for (const auto& [name, file] : fonts)
        groupHash.add(name).add(file);
    if (auto own = document.find("palette"))
        groupHash.add(own->raw().dump());
    if (auto own = document.find("parts"))
        groupHash.add(own->raw().dump());
    Hasher fileInputs;
    fileInputs.add(groupHash.hex());

    std::map<std::string, JsonNode> byName;
    std::vector<PictureJob> jobs;
    // Recorded only after the picture has parsed, so "like" can reach earlier pictures but not
    // itself. The name is read before the job is moved away.
    auto add = [&](PictureJob job, const JsonNode& entry) {
        byName.emplace(job.recipe.output, entry);
        jobs.push_back(std::move(job));
    };
    for (const auto& entry : document.at("pictures").items()) {
        if (!entry.has("each")) {
            // A fresh library for each picture keeps the parts worked out for one from leaking
            // into the hash of the next.
            const PartLibrary pictureParts(parts);
            ctx.parts = &pictureParts;
            add(parsePicture(entry, ctx, byName, fileInputs), entry);
            continue;
        }
        // An entry with "each" {"t": 5, "i": 28} gives 140 members, each parsed like a plain
        // picture with its own values and part library.
        for (const FamilyMember& member : expandFamily(entry, lets)) {
            try {
                const JsonNode worked = member.entryOf(entry);
                const PartLibrary memberParts(parts);
                Context memberCtx = ctx;
                memberCtx.parts = &memberParts;
                memberCtx.values = member.values;
                PictureJob job = parsePicture(worked, memberCtx, byName, fileInputs);
                job.onContactSheet = member.index < kFamilyMembersOnContactSheet;
                // The worked-out entry is stored, not the family's, so a later picture can be
                // "like" a single member by its final name.
                add(std::move(job), worked);
            } catch (const RecipeError& error) {
                // All members share the same place in the file, so the label is added to tell
                // which one failed.
                throw RecipeError(std::string(error.what()) + " (in the member " + member.label + ")");
            }
        }
    }
    return jobs;
}

}  // namespace assetgen
