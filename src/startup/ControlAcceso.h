#pragma once

#include <QString>

namespace startup {

// Writes this run's row of the access log Control_Acceso (computer, user,
// program, task, entry time) and keeps its Id in gIdControlAcceso. An empty
// `Formulario` records the program's executable name; texts longer than their
// column are cut. A task that could not be read (its box has told) is
// recorded empty. A failed insert is reported by the script runner and leaves
// the Id at 0; an Id that cannot be read after the insert is shown, and the
// exit then finds the row by the values inserted.
void RegistraAcceso(const QString& Formulario);

// Sets the exit time of this run's row, when it has none yet; a failure is
// shown with its description.
void RegistraEgreso();

// The clean-up at exit: the exit time, then the global module's objects.
void FinalizaSesion();

// Settings of avrelon.ini read by the access log.
// [Inicio] UsuarioSupervisor: the suite's supervisor, logged with the program as task.
QString UsuarioSupervisor();

} // namespace startup
