#include "platform/render/SdlLog.h"

#include <SDL.h>

#include <string>

#include "platform/core/Log.h"

namespace rl {

namespace {

LogLevel levelOf(SDL_LogPriority priority) {
    switch (priority) {
        case SDL_LOG_PRIORITY_VERBOSE:
        case SDL_LOG_PRIORITY_DEBUG:
            return LogLevel::Debug;
        case SDL_LOG_PRIORITY_INFO:
            return LogLevel::Info;
        case SDL_LOG_PRIORITY_WARN:
            return LogLevel::Warning;
        default:
            return LogLevel::Error;
    }
}

void forward(void*, int, SDL_LogPriority priority, const char* message) {
    Log::write(levelOf(priority), std::string("SDL: ") + (message ? message : ""));
}

}  // namespace

void SdlLog::routeToGameLog() {
    SDL_LogSetOutputFunction(&forward, nullptr);
}

}  // namespace rl
