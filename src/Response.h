#pragma once

#include <optional>

#include "ValueArray.h"

// The presses recorded in the current trial, indexed by the press's number.
// Only stamp, trial, RT and pressed are ever written.
struct Response {
  ValueArray stamp;
  ValueArray day;
  ValueArray trial;
  ValueArray responseNum;
  std::optional<ValueArray> desOnset;  // never created
  std::optional<ValueArray> recOnset;  // never created
  ValueArray stimulus;
  ValueArray onset;
  ValueArray RT;
  ValueArray targetButton;
  ValueArray pressed;
  ValueArray correct;
  ValueArray credit;
};
