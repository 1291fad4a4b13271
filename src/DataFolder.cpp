/*
 * Creates data/ in the working directory and counts an entry already there as success.
 */
#include "DataFolder.h"

#include <filesystem>

std::error_code makeDataFolder() {
  std::error_code error;
  std::filesystem::create_directory("data", error);
  if (error == std::errc::file_exists) error.clear();
  return error;
}
