#pragma once
// A test-only SQLite file layer over the default one that kills the process at a chosen write, to show what a
// crash in the middle of a commit leaves on disk. Install it only in a forked child.
namespace rl::test {

class KillSwitchVfs {
public:
    // Makes it the default for connections opened afterwards.
    static void install();
    // Counting writes and syncs from now on, the process gets SIGKILL at the one with this number (1 = the next),
    // before it happens; with tear, a write that is hit still gets its first half into the file.
    static void arm(int killAtStep, bool tear);
};

}  // namespace rl::test
