/*
 * Holds the process-wide current host; setting it also sets the current clock and text measurer
 * from that host, or unsets both for null.
 */
#include "fl/Host.h"

#include "fl/Error.h"

namespace fl {

namespace {
Host* currentHost = nullptr;
}

Host& Host::current() {
  if (!currentHost) throw Error("no host is set up to run the application");
  return *currentHost;
}

void Host::setCurrent(Host* host) {
  currentHost = host;
  Clock::setCurrent(host);
  TextMeasure::setCurrent(host ? &host->textMeasure() : nullptr);
}

}  // namespace fl
