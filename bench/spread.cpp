/*
 * Sorts its own copy of the figures and reads the median, least and greatest entries from it.
 * SpreadText prints each of the three with the caller's printf format and joins them as "median
 * (min-max)".
 */
#include "bench/spread.h"

#include <algorithm>
#include <cstdio>

Spread SpreadOf(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An odd count takes the middle entry and an even count averages the two middle ones, so
    // {1,3,7,9} gives (3+7)/2 = 5.
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.min = v.front();
    s.max = v.back();
    return s;
}

std::string SpreadText(const std::vector<double>& values, const char* format) {
    if (values.empty()) return "-";
    const Spread s = SpreadOf(values);
    char text[96], m[32], lo[32], hi[32];
    snprintf(m, sizeof m, format, s.median);
    snprintf(lo, sizeof lo, format, s.min);
    snprintf(hi, sizeof hi, format, s.max);
    snprintf(text, sizeof text, "%s (%s-%s)", m, lo, hi);
    return text;
}
