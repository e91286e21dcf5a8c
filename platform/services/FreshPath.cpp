/*
 * Reserves unused file and folder names by creating them, so that finding a free name and taking
 * it are one step and two programs cannot claim the same one. Both public claim functions hand
 * their own create call to claim(), which counts upward until one succeeds.
 */
#include "services/FreshPath.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace festoria::services {

namespace {

constexpr int kMaxCounter = 10000;

// Tries "<folder>/<stamp>-1<extension>", "-2", ... with `create`, which fails with EEXIST when the
// name is taken.
template <class Create>
std::optional<std::string> claim(const std::string& folder, const std::string& stamp, const std::string& extension,
                                 Create create)
{
    for (int counter = 1; counter <= kMaxCounter; ++counter) {
        const std::string path = folder + "/" + stamp + "-" + std::to_string(counter) + extension;
        // With -1 and -2 taken, the result ends in -3. Another error, such as a missing folder,
        // would fail for every number, so it ends the search.
        if (create(path.c_str()))
            return path;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::string localTimestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::optional<std::string> claimNewFile(const std::string& folder, const std::string& stamp,
                                        const std::string& extension)
{
    return claim(folder, stamp, extension, [](const char* path) {
        const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Returns straight away, so claim() still finds the errno of open().
        if (fd < 0)
            return false;
        close(fd);
        return true;
    });
}

std::optional<std::string> claimNewFolder(const std::string& parent, const std::string& stamp)
{
    return claim(parent, stamp, "", [](const char* path) { return mkdir(path, 0755) == 0; });
}

}  // namespace festoria::services
