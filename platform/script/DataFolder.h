#pragma once
// The writable folder of one run: the folder asked for, or a fresh temporary one (a first launch)
// that is removed when the run is over.

#include <string>

namespace festoria::script {

class DataFolder {
public:
    // An empty `asked` makes a temporary folder; throws std::runtime_error when it cannot.
    explicit DataFolder(const std::string& asked);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::string& path() const { return _path; }
    bool isTemporary() const { return _temporary; }

private:
    std::string _path;
    bool _temporary = false;
};

}  // namespace festoria::script
