#pragma once

#include <random>

// The random source of randomArray, seeded from the system when first used.
// Tests seed it themselves, so that a failing case can be replayed.
std::mt19937& shuffleRandom();
