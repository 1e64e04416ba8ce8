/*
 * Builds the state that one load shares: it finds the running program by its executable name and
 * runs steps under an error box reported through the global utility, turning a failed run into
 * Abandono.
 */
#include "vouchers/loading/Carga.h"

#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"
#include "platform/win/ProgramFolder.h"
#include "startup/GlobalModule.h"

namespace vouchers {

namespace {

Programa programaEnCurso()
{
    const QString nombre = win::executableName();
    const auto es = [&](QStringView otro) { return vb::SameText(nombre, otro); };
    // The name is compared with case ignored, so "QUENZAL" also gives Quenzal; any other name
    // gives Otro.
    return es(u"Quenzal") ? Programa::Quenzal : es(u"Quistrel") ? Programa::Quistrel : Programa::Otro;
}

} // namespace

Carga::Carga(ClsCmnCptes& cmn, const QString& TC, const QString& SucNroLetra, OpcionesCarga& op)
    : cmn(cmn), TC(TC), SucNroLetra(SucNroLetra), op(op), reglas(ReglasDestino::para(TC, op.CpteDestino)),
      programa(programaEnCurso()),
      m_pasos(vb::OnError::Report,
              [](const vb::VbError& error) { return startup::gUtil().MuestraError(error, {}, rutina()); })
{
}

void Carga::pasos(std::initializer_list<vb::Step> steps)
{
    if (!m_pasos.run(steps))
        throw Abandono{};
}

} // namespace vouchers
