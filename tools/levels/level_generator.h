#pragma once
// A random search for levels: place cars and obstacles at random, keep the hardest
// solvable layout found.

#include <cstdint>
#include <string>

struct GeneratorOptions {
    int width = 6, height = 8;
    int cars = 6, longCars = 1;
    int cones = 1, blocks = 0, gates = 0;
    int minSwipes = 6;
    int tries = 20000;
    std::uint64_t seed = 1;
};

// Prints the best level found as JSON; returns 0 when it reaches minSwipes.
int generate(const std::string& assets, const GeneratorOptions& options);
