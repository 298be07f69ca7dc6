// The sources a recording reads, as one set: handed down from the recorder to the
// capture sources, the packet rules, the writer and its clock.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "common/record_globals.h"

// A set of RecordSource bits.
class SourceSet {
public:
    constexpr SourceSet() = default;
    constexpr SourceSet(std::initializer_list<int32_t> sources) {
        for (int32_t source : sources) m_bits |= source;
    }
    constexpr bool Has(int32_t source) const { return (m_bits & source) != 0; }
    constexpr bool HasSound() const { return Has(kSourceSystemSound) || Has(kSourceMicrophone); }
    // Both sounds: they are mixed into one stream.
    constexpr bool HasBothSounds() const { return Has(kSourceSystemSound) && Has(kSourceMicrophone); }
    void Add(int32_t source) { m_bits |= source; }

private:
    int32_t m_bits = 0;
};
