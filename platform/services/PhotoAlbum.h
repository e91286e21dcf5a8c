#pragma once
// The desktop's photo album: one folder per album name under the user's pictures folder, one PNG
// per saved picture, never overwriting one saved before.

#include <functional>
#include <optional>
#include <string>

namespace stage {
class Image;
}

namespace festoria::services {

class ProgramLauncher;

// A folder name made from an album name: path separators and ".." become "_", leading dots and
// spaces go (no hidden folders), control characters go; never empty, at most 100 bytes.
std::string albumFolderName(const std::string& albumName);

// The folder `xdg-user-dir PICTURES` names, unless it fails or names the home folder itself (which
// it does when no pictures folder is set up); else $HOME/Pictures. "" when neither is known.
std::string userPicturesFolder(ProgramLauncher& launcher);

class PhotoAlbum {
public:
    using Stamp = std::function<std::string()>;

    // `stamp` names the files (the local time by default).
    explicit PhotoAlbum(std::string picturesFolder, Stamp stamp = {});

    // The saved file's path; nullopt, with a log line, when the album folder or the file could
    // not be made.
    std::optional<std::string> save(const stage::Image& picture, const std::string& albumName) const;

private:
    std::string _picturesFolder;
    Stamp _stamp;
};

}  // namespace festoria::services
