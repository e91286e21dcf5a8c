#pragma once
// Shared by the services tests: a temporary folder, a launcher that records what it was asked to
// run instead of running it, and the writable folder pointed at a temporary one.

#include "io/FileUtils.h"
#include "services/ProgramLauncher.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace festoria::services::testing {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "festoria-services-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        _path = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(_path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return _path; }
    std::string operator/(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

inline void writeFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Names of the entries of a folder, sorted.
inline std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets an environment variable for the object's lifetime (unset when `value` is null).
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : _name(name)
    {
        if (const char* old = std::getenv(name))
            _old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedVariable() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }

private:
    const char* _name;
    std::optional<std::string> _old;
};

class RecordingLauncher final : public ProgramLauncher {
public:
    bool programsExist = true;                      // false: nothing can be started
    std::map<std::string, std::string> printed;     // program name -> what it prints
    std::vector<std::vector<std::string>> started;  // every start() command

    bool start(const std::vector<std::string>& command) override
    {
        started.push_back(command);
        return programsExist;
    }
    std::optional<std::string> output(const std::vector<std::string>& command) override
    {
        const auto found = printed.find(command.front());
        if (!programsExist || found == printed.end())
            return std::nullopt;
        return found->second;
    }
};

// The writable folder is a temporary one for the object's lifetime.
class TemporaryWritableFolder {
public:
    TemporaryWritableFolder() { stage::FileUtils::getInstance().setWritablePath(_folder.path()); }
    ~TemporaryWritableFolder() { stage::FileUtils::getInstance().setWritablePath(""); }
    std::string operator/(const std::string& name) const { return _folder / name; }

private:
    TempFolder _folder;
};

}  // namespace festoria::services::testing
