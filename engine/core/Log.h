#pragma once
// Levelled logging to stderr: one line a message, "[level] message".

namespace stage {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Silent = 4 };

void setLogLevel(LogLevel level);
LogLevel getLogLevel();
// Parses "debug", "info", "warning", "error" or "silent"; false for anything else.
bool parseLogLevel(const char* text, LogLevel& level);

void logMessage(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

#define STAGE_LOG_DEBUG(...) ::stage::logMessage(::stage::LogLevel::Debug, __VA_ARGS__)
#define STAGE_LOG_INFO(...) ::stage::logMessage(::stage::LogLevel::Info, __VA_ARGS__)
#define STAGE_LOG_WARN(...) ::stage::logMessage(::stage::LogLevel::Warning, __VA_ARGS__)
#define STAGE_LOG_ERROR(...) ::stage::logMessage(::stage::LogLevel::Error, __VA_ARGS__)

}  // namespace stage
