/*
 * Resolves asset names to full paths, and reads, writes and lists files through POSIX calls.
 * Reading runs from getStringFromFile() through getDataFromFile() and fullPathForFilename() to
 * readWholeFile(), while writing takes its path as given, with no lookup. One mutex guards the
 * root, search paths, path cache and writable path in the methods below; file contents are read
 * and written outside it. It is not recursive, so code that holds it may call findAsset() but not
 * fullPathForFilename().
 */
#include "io/FileUtils.h"

#include "core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stage {

namespace {

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string withTrailingSlash(std::string path)
{
    // An empty path stays empty: a slash would turn "relative to the working directory" into the
    // file system root.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

std::string parentFolder(const std::string& path)
{
    // "/a/b" gives "/a", "/a" gives "/" and a bare "a" gives ".", so the result can always be
    // opened as a folder name.
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool isRegularFile(const std::string& path)
{
    struct stat st;
    // stat() follows symbolic links, so a link to a regular file counts as one.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string homeFolder()
{
    // An empty HOME counts as unset; the user database is asked next.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/tmp";
}

std::string defaultWritablePath()
{
    // XDG says relative values are to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // With XDG_DATA_HOME set to "/data" the result is "/data/festoria/".
    std::string base = (xdg && xdg[0] == '/') ? std::string(xdg) : homeFolder() + "/.local/share";
    return withTrailingSlash(base) + "festoria/";
}

bool writeAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        // write() may take fewer bytes than asked, so the loop moves on by what was taken and
        // sends the rest.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// An empty file gives an empty vector, while one that cannot be opened or read gives nothing;
// callers can tell the two apart.
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    // Checking the open descriptor rather than the path makes sure the file tested is the one
    // read. Folders can be opened read-only too, so they are turned away here.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> data;
    // The size is only a hint for the allocation; the loop reads until end of file, so a file that
    // changes size meanwhile is still read to its end.
    data.reserve(static_cast<size_t>(st.st_size));
    uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        data.insert(data.end(), buffer, buffer + n);
    }
    ::close(fd);
    return data;
}

// A rename is only durable once the folder holding the new name is synced.
void syncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Failure is only logged, since the rename has already taken place.
    if (fsync(fd) != 0)
        STAGE_LOG_DEBUG("cannot sync folder %s: %s", folder.c_str(), std::strerror(errno));
    ::close(fd);
}

}  // namespace

FileUtils& FileUtils::getInstance()
{
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : _writablePath(defaultWritablePath()) {}

void FileUtils::setAssetRoot(const std::string& root)
{
    std::lock_guard lock(_mutex);
    _assetRoot = withTrailingSlash(root);
    // Cached paths were built from the old root and would keep pointing there.
    _fullPathCache.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    std::lock_guard lock(_mutex);
    _searchPaths.clear();
    for (const auto& path : paths)
        _searchPaths.push_back(withTrailingSlash(path));
    _fullPathCache.clear();
}

std::vector<std::string> FileUtils::candidateFolders() const
{
    std::vector<std::string> folders;
    // With root "/g/" and search path "art/", the candidates are "/g/art/" and then "/g/".
    for (const auto& path : _searchPaths)
        folders.push_back(isAbsolute(path) ? path : _assetRoot + path);
    folders.push_back(_assetRoot);  // last: some game paths already start with a search path
    return folders;
}

// The caller must hold _mutex, as this reads the root and the search paths.
std::string FileUtils::findAsset(const std::string& name, bool wantDirectory) const
{
    // An embedded zero byte would cut the name short in c_str(), so a different path would be
    // tested than the one returned.
    if (name.empty() || name.find('\0') != std::string::npos)
        return {};
    auto exists = wantDirectory ? isFolder : isRegularFile;
    if (isAbsolute(name))
        return exists(name) ? name : std::string();
    for (const auto& folder : candidateFolders()) {
        std::string candidate = folder + name;
        if (exists(candidate))
            return candidate;
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const
{
    std::lock_guard lock(_mutex);
    if (auto it = _fullPathCache.find(filename); it != _fullPathCache.end())
        return it->second;
    std::string found = findAsset(filename, false);
    // Only assets found under the root are cached: misses may appear later, and absolute paths
    // (the writable folder's files) come and go.
    if (!found.empty() && !isAbsolute(filename))
        _fullPathCache.emplace(filename, found);
    return found;
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

bool FileUtils::isDirectoryExist(const std::string& dirPath) const
{
    std::lock_guard lock(_mutex);
    // Asks findAsset() directly because the cache holds regular files only.
    return !findAsset(dirPath, true).empty();
}

std::string FileUtils::getWritablePath() const
{
    std::string path;
    {
        std::lock_guard lock(_mutex);
        path = _writablePath;
        if (_writablePathCreated)
            return path;
        // Set whatever the outcome, so creation is tried once per setting of the path; on failure
        // the path is still returned and later writes report their own errors.
        _writablePathCreated = true;
    }
    if (!createDirectory(path))
        STAGE_LOG_WARN("cannot create the writable folder %s: %s", path.c_str(), std::strerror(errno));
    return path;
}

void FileUtils::setWritablePath(const std::string& path)
{
    std::lock_guard lock(_mutex);
    _writablePath = path.empty() ? defaultWritablePath() : withTrailingSlash(path);
    // Makes the next getWritablePath() create the new folder; nothing is created here.
    _writablePathCreated = false;
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& filename) const
{
    std::string path = fullPathForFilename(filename);
    if (path.empty())
        return std::nullopt;
    return readWholeFile(path);
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& filename) const
{
    auto data = getDataFromFile(filename);
    if (!data)
        return std::nullopt;
    return std::string(data->begin(), data->end());
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const
{
    if (fullPath.empty() || fullPath.back() == '/' || fullPath.find('\0') != std::string::npos)
        return false;
    // Beside the target because rename() cannot cross file systems.
    std::string temporary = fullPath + ".tmp-" + std::to_string(getpid());
    // O_TRUNC clears a leftover of the same name, and O_NOFOLLOW makes the open fail if that name
    // is a symbolic link.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        STAGE_LOG_WARN("cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on incomplete contents.
    bool ok = writeAll(fd, data.data(), data.size()) && fsync(fd) == 0;
    // Saved at once, because close() and unlink() may overwrite errno before it is logged.
    int error = errno;
    // close() can report a late write error, so it counts as a failure too, but it does not
    // replace an earlier one.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temporary.c_str(), fullPath.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    // The target still has its old contents here, since the rename is the last step that can fail;
    // only the temporary file needs removing.
    if (!ok) {
        STAGE_LOG_WARN("cannot write %s: %s", fullPath.c_str(), std::strerror(error));
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(parentFolder(fullPath));
    return true;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const
{
    return writeDataToFile(std::vector<uint8_t>(text.begin(), text.end()), fullPath);
}

bool FileUtils::createDirectory(const std::string& fullPath) const
{
    if (fullPath.empty() || fullPath.find('\0') != std::string::npos)
        return false;
    // Make each missing ancestor in turn, from the outermost.
    for (size_t end = fullPath.find('/', 1);; end = fullPath.find('/', end + 1)) {
        // For "/a/b/c" the prefixes are "/a", "/a/b" and "/a/b/c". The search starts at 1 to pass
        // over the leading slash, and npos as the length takes the whole path.
        std::string prefix = fullPath.substr(0, end);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (end == std::string::npos)
            break;
    }
    // EEXIST is also what mkdir() reports when a plain file has the name, so the end result is
    // checked.
    return isFolder(fullPath);
}

bool FileUtils::removeFile(const std::string& fullPath) const { return ::unlink(fullPath.c_str()) == 0; }

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const
{
    std::string folder;
    {
        // Held for the lookup only; reading the folder needs no shared state.
        std::lock_guard lock(_mutex);
        folder = findAsset(dirPath, true);
    }
    std::vector<std::string> names;
    if (folder.empty())
        return names;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir)) {
        bool regular = entry->d_type == DT_REG;
        // Some file systems do not fill in the type, so the entry itself is asked. Not following
        // links here matches the other branch, where a link is not DT_REG.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st;
            regular = fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
        }
        if (regular)
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    // readdir() promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace stage
