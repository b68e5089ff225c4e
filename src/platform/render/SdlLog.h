#pragma once

namespace rl {

// SDL's own messages go through the game's log (and so stay off the console unless --verbose asks for them).
class SdlLog {
public:
    // Idempotent; call before the first SDL subsystem starts.
    static void routeToGameLog();
};

}  // namespace rl
