#pragma once
#include "app/CommandLine.h"

namespace rl {

// `rotorline validate`: checks every content file; one line per problem, non-zero exit when there are any.
class ValidateCommand {
public:
    static int run(const CommandLine& options);
};

}  // namespace rl
