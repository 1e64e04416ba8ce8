#pragma once

#include <QString>

namespace db {

// The user's desktop folder: $XDG_DESKTOP_DIR, else ~/Desktop.
QString CarpetaEscritorio();

// Writes (or overwrites) the desktop shortcut "Cadrelo.desktop" that starts
// the running program, and returns its path. Raises vb::VbError when the file
// cannot be written.
QString CreaAccesoDirecto();

} // namespace db
