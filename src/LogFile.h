#pragma once

#include "ValueArray.h"

// A session log record; the program defines it and never creates one.
struct LogFile {
  ValueArray session;
  ValueArray date;
  ValueArray time;
};
