#pragma once
// New files and folders named after the time they were made, with a counter so that several in
// the same second, or a name already taken, never overwrite anything.

#include <optional>
#include <string>

namespace festoria::services {

// Local time as "20240131-154502", so the names sort by when they were made.
std::string localTimestamp();

// Creates, exclusively, the first free "<folder>/<stamp>-<n><extension>" (n = 1, 2, ...) as an
// empty file and returns its path; nullopt when the folder does not take new files.
std::optional<std::string> claimNewFile(const std::string& folder, const std::string& stamp,
                                        const std::string& extension);
// The same for a new folder "<parent>/<stamp>-<n>".
std::optional<std::string> claimNewFolder(const std::string& parent, const std::string& stamp);

}  // namespace festoria::services
