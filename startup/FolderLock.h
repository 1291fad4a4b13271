#pragma once

// One copy of the program per experiment folder (the working directory): the
// first start takes an exclusive advisory lock (flock) on data/.lock, making
// data/ where there is none, and holds it until the process ends, however it
// ends. A start in this process again (as tests do, in other folders) lets
// the earlier folder go. Throws fl::Error when another process holds the
// lock, naming the folder, or when the lock cannot be taken; then nothing in
// the folder has changed.
void lockExperimentFolder();
