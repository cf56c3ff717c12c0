/*
 * Formats each line as "[subsystem] message" and hands it to the installed sink, or to stderr when
 * there is none, under one mutex that also guards replacing the sink.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace castelli {
namespace {

bool gVerbose = false;
LogSink gSink;
std::mutex gMutex;  // lines may come from the preference writer too

void emit(LogLevel level, std::string_view subsystem, std::string_view message) {
    std::string line;
    // The 3 covers "[" and "] ".
    line.reserve(subsystem.size() + message.size() + 3);
    line += '[';
    line += subsystem;
    line += "] ";
    line += message;
    const std::lock_guard lock(gMutex);
    // The sink runs with the lock held, so it must not log or call setLogSink itself: the mutex is
    // not recursive.
    if (gSink) {
        gSink(level, line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

void logDebug(std::string_view subsystem, std::string_view message) {
    if (gVerbose) emit(LogLevel::Debug, subsystem, message);
}

void logWarning(std::string_view subsystem, std::string_view message) {
    emit(LogLevel::Warning, subsystem, message);
}

void setLogVerbose(bool verbose) {
    gVerbose = verbose;
}
bool logVerbose() {
    return gVerbose;
}
void setLogSink(LogSink sink) {
    const std::lock_guard lock(gMutex);
    gSink = std::move(sink);
}

}  // namespace castelli
