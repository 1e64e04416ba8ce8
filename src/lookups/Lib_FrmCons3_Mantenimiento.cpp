// "Nuevo": the program that maintains the looked-up table, started beside
// this one.
#include "lookups/Lib_FrmCons3.h"

#include "lookups/MantenimientoConsulta.h"
#include "platform/vb/StepRunner.h"
#include "startup/MenuExes.h"

namespace lookups {

void Lib_FrmCons3::CmdNuevo_Click()
{
    vb::StepRunner(vb::OnError::Skip).run({[&] {
        ProgramaMantenimiento programa = MantenimientoDeTabla(m_tablaConsulta);
        qint64 tarea = 0;
        startup::MenuExes(QStringLiteral("SHELL:") + programa.programa, programa.parametro, tarea);
    }});
}

} // namespace lookups
