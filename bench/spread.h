// The median, least and greatest of a benchmark's repeated figures.
#pragma once

#include <string>
#include <vector>

struct Spread {
    double median = 0, min = 0, max = 0;
};

Spread SpreadOf(std::vector<double> values);
// "median (min-max)", each value in `format`; "-" when there are none.
std::string SpreadText(const std::vector<double>& values, const char* format);
