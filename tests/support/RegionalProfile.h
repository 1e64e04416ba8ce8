#pragma once

#include "platform/win/Regional.h"

namespace testkit {

// Puts regional settings in force while it lives; restores the previous ones.
class RegionalProfile {
public:
    explicit RegionalProfile(const win::Regional& settings);
    ~RegionalProfile();
    RegionalProfile(const RegionalProfile&) = delete;
    RegionalProfile& operator=(const RegionalProfile&) = delete;

private:
    win::Regional m_previous;
};

// The profile the tests run under: decimal comma, grouping point, 2 currency
// decimals, day/month/year.
class SpanishRegional : public RegionalProfile {
public:
    SpanishRegional() : RegionalProfile(win::Regional::spanish()) {}
};

} // namespace testkit
