#pragma once

#include <QString>

namespace startup {

// Sections of avrelon.ini that list executable names of the suite's programs,
// one name per key ("NAME=").
inline constexpr const char* kProgramasVentas = "ProgramasVentas";
inline constexpr const char* kProgramasMaestroArticulos = "ProgramasMaestroArticulos";

// True when the running program's executable name is listed in `seccion`
// (letter case ignored).
bool EsProgramaDe(const char* seccion);

} // namespace startup
