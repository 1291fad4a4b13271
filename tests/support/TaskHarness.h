#pragma once

#include <filesystem>
#include <string>

#include "host/test/TestHost.h"

class Main;

// A temporary folder that is the working directory while it exists, filled
// from the sample experiment (pictures, sounds, fonts, manifest, locale
// table, archived trial files); nothing of data/ or tfiles/ yet.
class ExperimentFolder {
 public:
  ExperimentFolder();
  ~ExperimentFolder();
  ExperimentFolder(const ExperimentFolder&) = delete;
  ExperimentFolder& operator=(const ExperimentFolder&) = delete;

  const std::filesystem::path& path() const { return root_; }
  void write(const std::string& relative, const std::string& content) const;
  std::string read(const std::string& relative) const;
  bool exists(const std::string& relative) const;
  void remove(const std::string& relative) const;

  // A saved configuration (default values, Checked "Y") and a first trial
  // file, so that a start shows the power screen.
  void saveConfiguration(const std::string& trialFile = "1\t-\t-\t-\t-\n1\tfalse\t1\t1\t999\n") const;

 private:
  std::filesystem::path previous_;
  std::filesystem::path root_;
};

// The task as the application starts it, on the test host: the asset root
// and manifest set up, the library "default" loaded, then DocumentClass
// placed on the stage.
class TaskRun {
 public:
  explicit TaskRun(int stageWidth = 1920, int stageHeight = 1080);

  Main& start();
  Main& task() const;

  fl::TestHost host;
  ExperimentFolder folder;
};
