#pragma once

#include "lookups/FormasCodigoArticulo.h"
#include "lookups/RecordsetTrabajo.h"

#include "db/Lectura.h"
#include "platform/vb/Currency.h"
#include "platform/vb/StepRunner.h"

#include <QString>

#include <memory>

namespace lookups {

// One resolution of BuscaArticulo: the caller's arguments, what its steps
// share, and the steps, run in their order under the common error box.
class ResolucionArticulo {
public:
    ResolucionArticulo(QString& CodArticulo, std::unique_ptr<ado::Recordset>& RsArticulo, bool SoloLectura,
                       bool& PorCodigoBarra, QString& DescArticulo, const QString& CtaProveedor,
                       QString& UnidadBase, const QString& ListaPrecios, double& CantidadLeida,
                       vb::Currency& ImporteLeido, QString& LoteLeido, const QString& TipoCpte,
                       short& AvisoUNegocio, const ArticulosLeidos* Leidos);

    // ConFilas when the article was found, SinFilas when every step ran
    // without finding it, Fallida when an error box left the steps early.
    db::Lectura Resuelve();

private:
    // Each group runs its steps on the resolution's runner: false when an
    // error box left the steps early.
    bool PasosLectura(vb::StepRunner& pasos);
    bool PasosCodigosPropios(vb::StepRunner& pasos);
    bool PasosCodigosProveedor(vb::StepRunner& pasos);
    bool PasosRespuesta(vb::StepRunner& pasos);
    bool Abre(const QString& sql);
    void Busca(QString (*sentencia)(const QString& codigo));
    void BuscaConUnidad(const char* columna, const char* unidad);
    void BuscaPorCodigo();
    QString Lista() const;
    void TomaIdArticulo();
    void LeeDescripcion();
    void ControlaUnidadDeNegocio();
    ado::Recordset& rs() { return m_trabajo.rs(); }

    QString& m_cod;
    const bool m_soloLectura;
    bool& m_porCodigoBarra;
    QString& m_descripcion;
    const QString m_cuenta;
    QString& m_unidadBase;
    const QString& m_listaPrecios;
    const QString& m_tipoCpte;
    short& m_avisoUNegocio;
    const ArticulosLeidos* m_leidos; // the caller's read-ahead, or nullptr
    FormasCodigoArticulo m_lector; // the forms the typed code may take
    RecordsetTrabajo m_trabajo;
    bool m_hallado = false;
    bool m_primeraPorBarra = false;
    bool m_porProveedor = false;   // the article's own codes found nothing and a supplier was given
    bool m_listado = false;        // the price list named an article
};

} // namespace lookups
