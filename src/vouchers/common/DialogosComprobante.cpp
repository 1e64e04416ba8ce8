/*
 * Keeps one factory per dialog type in a function-local static. The Registra... hooks replace that
 * factory, and the Nueva... functions call it. The file also holds the program-wide real-charges
 * list.
 */
#include "vouchers/common/DialogosComprobante.h"

#include "platform/vb/VbError.h"

#include <utility>

namespace vouchers {

namespace {

template <class Dialogo>
Fabrica<Dialogo>& registrada()
{
    // There is one static per Dialogo type, created empty on first use.
    static Fabrica<Dialogo> fabrica;
    return fabrica;
}

template <class Dialogo>
Fabrica<Dialogo> registra(Fabrica<Dialogo> fabrica)
{
    // The previous factory is returned, so a caller can put it back later.
    return std::exchange(registrada<Dialogo>(), std::move(fabrica));
}

template <class Dialogo>
std::unique_ptr<Dialogo> nuevo(const char* nombre)
{
    // An empty std::function tests false, and calling it would throw std::bad_function_call, so
    // the missing registration is raised as a VbError instead.
    if (!registrada<Dialogo>())
        throw vb::VbError(vb::errnum::CannotCreateObject, QStringLiteral("No hay diálogo %1 registrado").arg(QLatin1String(nombre)));
    return registrada<Dialogo>()();
}

} // namespace

std::vector<CargoReal>& gCargosReales()
{
    // The list starts with the single blank record that ReiniciaCargosReales also restores.
    static std::vector<CargoReal> cargos(1);
    return cargos;
}

void ReiniciaCargosReales()
{
    gCargosReales().assign(1, CargoReal{});
}

FabricaConsultaComprobantes RegistraConsultaComprobantes(FabricaConsultaComprobantes fabrica)
{
    return registra(std::move(fabrica));
}

std::unique_ptr<ConsultaComprobantes> NuevaConsultaComprobantes()
{
    return nuevo<ConsultaComprobantes>("de consulta de comprobantes");
}

FabricaCargaLotesySeries RegistraCargaLotesySeries(FabricaCargaLotesySeries fabrica)
{
    return registra(std::move(fabrica));
}

std::unique_ptr<CargaLotesySeries> NuevaCargaLotesySeries()
{
    return nuevo<CargaLotesySeries>("de series y lotes");
}

FabricaLoteyPosicion RegistraLoteyPosicion(FabricaLoteyPosicion fabrica)
{
    return registra(std::move(fabrica));
}

std::unique_ptr<LoteyPosicion> NuevaLoteyPosicion()
{
    return nuevo<LoteyPosicion>("de lotes y posiciones");
}

} // namespace vouchers
