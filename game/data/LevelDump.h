// `--dump-level N`: prints level N as the tables hold it (before any boss anchor).
#pragma once

#include <iosfwd>

namespace game {

// Writes level n (1-130) to out and returns 0; for any other n writes a message to err
// and returns 2, the exit status of the command line.
int dumpLevel(int n, std::ostream& out, std::ostream& err);

} // namespace game
