#pragma once

#include <system_error>

// Makes data/, the task's folder in the experiment folder (the working
// directory), when nothing by that name is there; it holds the set-up files,
// the session data and the lock against a second copy. Something else by
// that name is left for the first file opened in it to report. Returns the
// system's reason when the folder cannot be made.
std::error_code makeDataFolder();
