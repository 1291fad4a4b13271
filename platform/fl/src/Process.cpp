/*
 * Runs the program's entry under a host: it sets the current host and the arguments, turns exit
 * requests into exit codes and reports any uncaught exception. A pending termination signal, when
 * there is one, is reported and decides the status.
 */
#include "fl/Process.h"

#include <cstdio>
#include <iostream>

#include "fl/Error.h"
#include "fl/Host.h"
#include "fl/System.h"

namespace fl {

namespace {

std::function<std::string(int)> signalReportRule;

// Prints the stack to stdout and the message to stderr, and shows a message box unless a
// termination signal is pending; the status is -1.
int reportUncaught(Host& host, const std::vector<std::string>& callStack, const std::string& text) {
  for (const auto& frame : callStack) std::printf("Called from %s\n", frame.c_str());
  std::fflush(stdout);
  std::cerr << "Error: " << text << std::endl;
  if (!host.pendingTerminationSignal()) host.showMessageBox("Error", text);
  return -1;
}

int runEntry(Host& host, const std::function<void()>& entry) {
  try {
    entry();
    return 0;
  } catch (const ExitRequest& request) {
    return request.code;
  } catch (const Error& error) {
    return reportUncaught(host, error.callStack(), error.what());
  } catch (const std::exception& error) {
    return reportUncaught(host, {}, error.what());
  } catch (...) {
    // An exception of no standard type has no message, so "null" is reported.
    return reportUncaught(host, {}, "null");
  }
}

}  // namespace

int runProcess(Host& host, std::vector<std::string> arguments, const std::function<void()>& entry) {
  Host::setCurrent(&host);
  System::setArguments(std::move(arguments));
  int status = runEntry(host, entry);
  if (auto signal = host.pendingTerminationSignal()) {
    std::cerr << signalReport(*signal) << std::flush;
    // A pending signal overrides the entry's status, as shells count it: signal 15 gives 143.
    return 128 + *signal;
  }
  return status;
}

void setSignalReport(std::function<std::string(int signal)> rule) { signalReportRule = std::move(rule); }

// Empty when no rule is set.
std::string signalReport(int signal) { return signalReportRule ? signalReportRule(signal) : std::string(); }

}  // namespace fl
