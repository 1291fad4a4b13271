#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fl {

class Host;

// The process entry: runs `entry` on `host` with the command line and returns
// the exit status. An error that escapes is reported: the call stack as
// "Called from ..." lines on standard output, the error's text on stderr and
// in a message box captioned "Error", and the status -1. A termination signal
// that the host has pending once the entry has returned, or once the error is
// on stderr, is never lost: it ends the program instead of the box, with the
// line that signalReport gives on stderr and the status 128 + its number.
int runProcess(Host& host, std::vector<std::string> arguments, const std::function<void()>& entry);

// The line, ending in a line feed, that tells on stderr that the termination
// signal `signal` ended the program. The program sets the rule; a host that
// ends the process on a signal itself prints the line it gives (none without
// a rule).
void setSignalReport(std::function<std::string(int signal)> rule);
std::string signalReport(int signal);

}  // namespace fl
