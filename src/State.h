#pragma once

// The screen or trial phase the task is in.
enum class State {
  ConfigScreen,
  PowerScreen,
  VolumeTest,
  Instructions,
  PhaseScreen,
  InitialWait,
  StimulusInit,
  StimulusWait,
  TRInitialize,
  TRWait,
  Rest,
  MyProgress,
  Exiting,
  Paused,
};
