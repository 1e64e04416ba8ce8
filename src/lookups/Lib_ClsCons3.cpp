#include "lookups/Lib_ClsCons3.h"

#include "lookups/CreaMascarasDefault.h"
#include "lookups/MascaraConsulta.h"

#include <memory>

namespace lookups {

namespace {

std::unique_ptr<Lib_ClsCons3>& servicio()
{
    static std::unique_ptr<Lib_ClsCons3> s;
    return s;
}

} // namespace

Lib_ClsCons3& gConsulta()
{
    if (!servicio())
        servicio() = std::make_unique<Lib_ClsCons3>();
    return *servicio();
}

void resetConsulta()
{
    servicio().reset();
}

void PreparaConsultas(const QString& connString, const QString& carpeta)
{
    Lib_ClsCons3& consulta = gConsulta();
    consulta.gConnString = connString;
    consulta.gUsarMascarasConsultas = true;
    consulta.gRutaMascaraConsultas = carpeta + QStringLiteral("consultas.tqf");
    if (!ExisteArchivoConsulta(consulta.gRutaMascaraConsultas))
        CreaMascarasDefault();
}

} // namespace lookups
