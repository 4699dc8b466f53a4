#pragma once

#include <functional>

// The program's one source of uniform random numbers. It is unseeded (different every run);
// tests replace it with a fixed sequence through set_uniform_source.
using UniformSource = std::function<double()>; // gives a number in [0, 1)

// A number in [0, 1).
double uniform();
// A number in [low, high).
double uniform(double low, double high);

// Replaces the source for the whole process; an empty function restores the default source.
void set_uniform_source(UniformSource source);
