#include "vouchers/common/DialogosComprobante.h"

#include "platform/vb/VbError.h"

#include <utility>

namespace vouchers {

namespace {

FabricaConsultaComprobantes& fabricaConsulta()
{
    static FabricaConsultaComprobantes fabrica;
    return fabrica;
}

} // namespace

std::vector<CargoReal>& gCargosReales()
{
    static std::vector<CargoReal> cargos(1);
    return cargos;
}

void ReiniciaCargosReales()
{
    gCargosReales().assign(1, CargoReal{});
}

FabricaConsultaComprobantes RegistraConsultaComprobantes(FabricaConsultaComprobantes fabrica)
{
    return std::exchange(fabricaConsulta(), std::move(fabrica));
}

std::unique_ptr<ConsultaComprobantes> NuevaConsultaComprobantes()
{
    if (!fabricaConsulta())
        throw vb::VbError(429, QStringLiteral("No hay diálogo de consulta de comprobantes registrado"));
    return fabricaConsulta()();
}

} // namespace vouchers
