#pragma once

#include <functional>

namespace db {

// The setting "SS_CONFIDENCIALIDAD" as the confidentiality views read it. The
// settings live above this layer, so the start-up installs a reader; without
// one the setting counts as off.
bool confidencialidadEstricta();
// Installs `reader` (an empty function restores "off"); returns the previous one.
std::function<bool()> setLectorConfidencialidad(std::function<bool()> reader);

} // namespace db
