/*
 * Filters messages against one process-wide threshold and writes those that pass to stderr.
 */
#include "core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace stage {

namespace {
LogLevel gLevel = LogLevel::Info;
// Indexed by the LogLevel value in both directions, so the order must match the enum.
const char* const kNames[] = {"debug", "info", "warning", "error", "silent"};
}  // namespace

void setLogLevel(LogLevel level) { gLevel = level; }
LogLevel getLogLevel() { return gLevel; }

bool parseLogLevel(const char* text, LogLevel& level)
{
    for (int i = 0; i < 5; ++i) {
        if (std::strcmp(text, kNames[i]) == 0) {
            level = static_cast<LogLevel>(i);
            return true;
        }
    }
    return false;
}

void logMessage(LogLevel level, const char* format, ...)
{
    // Silent works only as a threshold, which blocks every message.
    if (level < gLevel || level == LogLevel::Silent)
        return;
    char buffer[2048];
    va_list args;
    va_start(args, format);
    // Text beyond 2047 characters is cut off.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::fprintf(stderr, "[%s] %s\n", kNames[static_cast<int>(level)], buffer);
}

}  // namespace stage
