#pragma once

#include <QString>

namespace testkit {

// The source tree's data folder (schema, report files): AVRELON_TEST_DATA
// when set, else the folder the build wrote in, so a test binary run by hand
// finds it as CTest's run does.
inline QString testDataFolder()
{
    const QString elegida = qEnvironmentVariable("AVRELON_TEST_DATA");
    return elegida.isEmpty() ? QStringLiteral(AVRELON_DATA_DIR) : elegida;
}

} // namespace testkit
