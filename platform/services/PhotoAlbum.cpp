/*
 * Turns an album name into a folder under the pictures folder and writes each picture there as a
 * new PNG. PhotoAlbum::save makes the folder, claims a file name from the stamp and only then
 * writes, giving nullopt at the first step that fails. userPicturesFolder supplies a base folder,
 * and an empty one makes every save fail with a log line.
 */
#include "services/PhotoAlbum.h"

#include "core/Log.h"
#include "io/FileUtils.h"
#include "io/Image.h"
#include "services/FreshPath.h"
#include "services/ProgramLauncher.h"

#include <cstdlib>

namespace festoria::services {

namespace {

constexpr size_t kMaxFolderName = 100;
constexpr const char* kUnnamedAlbum = "Festoria";

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

void replaceAll(std::string& text, const std::string& what, const std::string& with)
{
    // The search goes on after the inserted text, so a replacement is not scanned again: "..."
    // becomes "_.".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Cut to at most `limit` bytes without splitting a UTF-8 character.
void truncateUtf8(std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return;
    // text[end] is the first byte to be dropped. If it is a continuation byte, the cut moves back
    // to the start of that character: with a limit of 100 and a two-byte character at 99 and 100,
    // the result is 99 bytes.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
}

}  // namespace

std::string albumFolderName(const std::string& albumName)
{
    std::string name;
    for (const char c : albumName) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\')
            name += '_';
        else if (byte >= 0x20 && byte != 0x7f)
            name += c;
    }
    // Separators are already "_" by now, so "../x" arrives as ".._x" and leaves as "__x".
    replaceAll(name, "..", "_");
    // A name of only dots and spaces finds npos here and is erased whole, which leads to the
    // fallback name.
    name.erase(0, name.find_first_not_of(". "));
    truncateUtf8(name, kMaxFolderName);
    // Trailing spaces go after the cut, since cutting can leave a new one at the end.
    name.erase(name.find_last_not_of(' ') + 1);
    return name.empty() ? kUnnamedAlbum : name;
}

std::string userPicturesFolder(ProgramLauncher& launcher)
{
    const char* homeVariable = std::getenv("HOME");
    const std::string home = homeVariable && homeVariable[0] == '/' ? withoutTrailingSlashes(homeVariable) : "";
    if (const auto printed = launcher.output({"xdg-user-dir", "PICTURES"})) {
        std::string folder = *printed;
        // The line ending must go first, or a slash before it would not count as trailing.
        folder.erase(folder.find_last_not_of("\r\n") + 1);
        folder = withoutTrailingSlashes(folder);
        if (!folder.empty() && folder[0] == '/' && folder != home)
            return folder;
    }
    return home.empty() ? "" : home + "/Pictures";
}

PhotoAlbum::PhotoAlbum(std::string picturesFolder, Stamp stamp)
    : _picturesFolder(std::move(picturesFolder)), _stamp(stamp ? std::move(stamp) : Stamp(localTimestamp))
{
}

std::optional<std::string> PhotoAlbum::save(const stage::Image& picture, const std::string& albumName) const
{
    if (_picturesFolder.empty()) {
        STAGE_LOG_ERROR("no pictures folder is known (HOME is not set); the picture was not saved");
        return std::nullopt;
    }
    const std::string folder = _picturesFolder + "/" + albumFolderName(albumName);
    const stage::FileUtils& files = stage::FileUtils::getInstance();
    if (!files.createDirectory(folder)) {
        STAGE_LOG_ERROR("could not make the album folder %s; the picture was not saved", folder.c_str());
        return std::nullopt;
    }
    const std::optional<std::string> path = claimNewFile(folder, _stamp(), ".png");
    if (!path) {
        STAGE_LOG_ERROR("could not make a new file in %s; the picture was not saved", folder.c_str());
        return std::nullopt;
    }
    if (!picture.savePng(*path)) {
        // The name was claimed before writing, so a failed write must not leave its file in the
        // album.
        files.removeFile(*path);
        STAGE_LOG_ERROR("could not write the picture %s", path->c_str());
        return std::nullopt;
    }
    return path;
}

}  // namespace festoria::services
