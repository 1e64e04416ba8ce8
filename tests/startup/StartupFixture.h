#pragma once

#include "startup/GlobalModule.h"
#include "support/RegionalProfile.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

// Failure messages show texts readably.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Every test starts from a fresh global module under the Spanish profile.
class StartupTest : public ::testing::Test {
protected:
    StartupTest() { startup::resetGlobalModule(); }
    ~StartupTest() override { startup::resetGlobalModule(); }

    testkit::SpanishRegional regional;
};
