#pragma once
// Starting the desktop's helper programs (the browser opener, the mail program, the user-folder
// lookup). Commands are argument lists, the first being the program's name looked up on PATH;
// no shell ever reads them, so an address or a subject cannot become a command.

#include <optional>
#include <string>
#include <vector>

namespace festoria::services {

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;

    // Starts the program and does not wait for it. False when it could not be started (for
    // example, it is not installed).
    virtual bool start(const std::vector<std::string>& command) = 0;
    // Runs the program to its end and returns what it printed; nullopt when it could not be
    // started or did not exit with 0.
    virtual std::optional<std::string> output(const std::vector<std::string>& command) = 0;
};

// The real one: posix_spawnp, standard input from /dev/null. Every started program is waited
// for by a thread of its own, so none is left as a zombie.
class SpawnLauncher final : public ProgramLauncher {
public:
    bool start(const std::vector<std::string>& command) override;
    std::optional<std::string> output(const std::vector<std::string>& command) override;
};

}  // namespace festoria::services
