// assetgen: makes the game's asset pack (pictures, sounds, music, voice lines, fonts, layouts)
// from the text recipes in assets/. See assets/README.md.

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "Pack.h"

namespace {

// The stream is a parameter so that requested help goes to stdout and complaints go to stderr.
void usage(std::FILE* to)
{
    std::fprintf(to,
                 "usage: assetgen --source DIR --out DIR [--jobs N] [--contact-sheet FILE]\n"
                 "  --source DIR          the recipes (the repository's assets/ folder)\n"
                 "  --out DIR             the pack root to fill (artbase/, sound/, fonts/, ...)\n"
                 "  --jobs N              threads (default: one per core)\n"
                 "  --contact-sheet FILE  also draw every picture onto one PNG\n");
}

}  // namespace

// Exits with 0 after help, 2 for a bad command line, 1 when an exception is caught, and otherwise
// with what `buildPack` returns.
int main(int argc, char** argv)
{
    assetgen::PackOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            usage(stdout);
            return 0;
        }
        // The flags other than help take a value, so a last argument without one fails here before
        // its name is looked at.
        if (i + 1 >= argc) {
            usage(stderr);
            return 2;
        }
        // Takes the next argument whatever it looks like: "--out --jobs" sets the output to
        // "--jobs". A repeated flag overrides the earlier one.
        const char* value = argv[++i];
        if (flag == "--source") {
            options.source = value;
        } else if (flag == "--out") {
            options.output = value;
        } else if (flag == "--contact-sheet") {
            options.contactSheet = value;
        } else if (flag == "--jobs") {
            options.threads = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        } else {
            usage(stderr);
            return 2;
        }
    }
    if (options.source.empty() || options.output.empty()) {
        usage(stderr);
        return 2;
    }
    // Turns exceptions into a message and a failing exit code, so a calling build step can stop.
    try {
        return assetgen::buildPack(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "assetgen: error: %s\nassetgen: the pack is not complete\n", error.what());
        return 1;
    }
}
