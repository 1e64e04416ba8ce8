#pragma once

#include <QString>

namespace dravont2 {

// What the suite library tells of the workstation.
class Sistema {
public:
    // The host name.
    QString NombreEquipo() const;
    // The login name of the user running the program.
    QString UsuarioSesion() const;
    // A per-user folder of the program ($XDG_STATE_HOME/avrelon, else
    // ~/.local/state/avrelon), created with mode 0700 when missing.
    // Returned without a trailing separator.
    QString CarpetaSistema() const;
};

} // namespace dravont2
