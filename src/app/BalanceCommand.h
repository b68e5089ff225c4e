#pragma once
// rotorline balance: plays the campaign headless in child processes of this same program and reports per level
// how the built-in player and the idle player fared, against the rules the content keeps. See BalanceReport.
namespace rl {

struct CommandLine;

class BalanceCommand {
public:
    // 0 when every rule holds, 1 when one is broken or a run failed, 2 when the content cannot be read.
    static int run(const CommandLine& options);
};

}  // namespace rl
