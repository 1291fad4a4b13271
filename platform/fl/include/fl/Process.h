#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fl {

class Host;

// The process entry: runs `entry` on `host` with the command line and returns
// the exit status. An error that escapes is reported: the call stack as
// "Called from ..." lines on standard output, the error's text in a message
// box captioned "Error", and the status -1.
int runProcess(Host& host, std::vector<std::string> arguments, const std::function<void()>& entry);

}  // namespace fl
