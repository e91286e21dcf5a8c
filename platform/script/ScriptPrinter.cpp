/*
 * Writes plain-text listings of a scene's node tree, the key-value store and the files under a
 * folder. The printers only read that state and write to the stream they are given, and an empty
 * result still gets a bracketed line, so a listing is never blank. The tree printer hands over to
 * a recursive helper that writes a node before its children.
 */
#include "script/ScriptPrinter.h"

#include "io/UserDefault.h"
#include "scene/Sprite.h"
#include "script/ClassName.h"
#include "script/ScriptText.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <vector>

namespace festoria::script {

namespace {

void printNode(std::ostream& out, const stage::Node& node, int depth)
{
    // Depth 0 gets 2 spaces and depth 2 gets 6, so even the root is set in from the line above the
    // listing.
    out << std::string(2 * depth + 2, ' ') << classNameOf(node);
    if (!node.getName().empty())
        out << ' ' << quoted(node.getName());
    const stage::Size size = node.getContentSize();
    out << " at " << formatPoint(node.getPosition()) << " size " << formatNumber(size.width) << 'x'
        << formatNumber(size.height);
    if (const auto* sprite = dynamic_cast<const stage::Sprite*>(&node); sprite && !sprite->getResourceName().empty())
        out << " picture " << quoted(sprite->getResourceName());
    // Scale, rotation and visibility are printed only when they differ from 1, 0 and visible,
    // which keeps ordinary nodes short.
    if (node.getScaleX() != 1 || node.getScaleY() != 1)
        out << " scale " << formatPoint({node.getScaleX(), node.getScaleY()});
    if (node.getRotation() != 0)
        out << " rotation " << formatNumber(node.getRotation());
    if (!node.isVisible())
        out << " hidden";
    out << '\n';
    for (const stage::Node* child : node.getChildren())
        printNode(out, *child, depth + 1);
}

}  // namespace

void printTree(std::ostream& out, stage::Node* scene)
{
    if (!scene) {
        out << "  (no scene)\n";
        return;
    }
    printNode(out, *scene, 0);
}

void printStore(std::ostream& out)
{
    const auto entries = stage::UserDefault::getInstance().getAllEntries();
    if (entries.empty())
        out << "  (the store is empty)\n";
    for (const auto& entry : entries)
        out << "  " << entry.key << " (" << entry.type << ") = " << entry.value << '\n';
}

void printFiles(std::ostream& out, const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, uintmax_t>> files;
    std::error_code error;
    // The error_code overloads keep a missing or unreadable folder from throwing: the loop never
    // starts and the listing says there are no files.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error))
            files.emplace_back(fs::relative(it->path(), folder, error).generic_string(), it->file_size(error));
    // The directory walk has no fixed order; pairs compare by path first, so sorting makes the
    // output repeatable.
    std::sort(files.begin(), files.end());
    if (files.empty())
        out << "  (no files)\n";
    for (const auto& [path, bytes] : files)
        out << "  " << path << " (" << bytes << " bytes)\n";
}

}  // namespace festoria::script
