#pragma once

#include "vouchers/loading/AsignarDatosComprobante.h"
#include "vouchers/loading/CamposLeidos.h"
#include "vouchers/loading/FusionLineas.h"
#include "vouchers/loading/PosicionesCampos.h"
#include "vouchers/loading/ReglasDestino.h"
#include "vouchers/loading/RepartosComprobante.h"
#include "vouchers/loading/TextosDeNumeros.h"

#include "lookups/BuscaArticulo.h"
#include "numbering/EquivalenciasLeidas.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/EventPacer.h"
#include "platform/vb/Currency.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/vb/TextKey.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

namespace vouchers {

// One run of AsignarDatosComprobante: the call's arguments, the settings and
// recordsets it shares with the row builders, and the builders themselves
// (one source file each).
class CargaComprobante {
public:
    CargaComprobante(ClsCmnCptes& cmn, const QString& TC, const QString& SucNroLetra,
                     const QString& IdComplemento, controls::FlexGrid& tareas,
                     controls::FlexGrid& articulos, controls::FlexGrid& otros, OpcionesCarga& opciones);

    bool ejecutar();

private:
    // Left by the operator at an error box: the whole load ends.
    struct Abandono {};

    // ---- the call (CargaComprobante.cpp) ----------------------------------
    void pasos(std::initializer_list<vb::StepRef> steps);
    // Appends a row per record that `salta` does not skip, the first into
    // the grid's last row, and one empty entry row after them.
    void cargaFilas(ado::Recordset& rs, controls::FlexGrid& grid, const std::function<bool()>& salta,
                    const std::function<void(int)>& fila);
    void leeAjustes();
    void leeLimiteLineas();
    void armaFiltro();
    void abreRecordsets();
    // The lines' cursor moved: the fields read on the line before are forgotten.
    void primeraLinea();
    void siguienteLinea();
    QString sentenciaLineas(bool segunda) const;
    void avisaLimite();
    void cierraRecordsets();

    // ---- proforma refresh (RefrescoProforma.cpp) --------------------------
    void refrescaProforma();
    void refrescaLineaProforma(const ado::Recordset& linea, const ado::Recordset& cabecera);
    void ejecutaRefresco(QString sql);

    // ---- task and other-concept rows (CargaTareas.cpp, CargaOtrosConceptos.cpp)
    void cargaTareas();
    void filaTarea(int fila);
    void cargaOtrosConceptos();
    void filaOtroConcepto(int fila);
    QString importeConvertido(const ado::Recordset& rs, const QString& campo) const;

    // ---- article lines (CargaArticulos.cpp) ------------------------------
    void cargaArticulos();
    QStringList codigosDeLineas();
    bool tomaLinea();
    bool preparaLinea(bool anadida);
    void cantidadesPendientes();
    double aplicadoQ1();
    void eventosPendientes();
    void leeAplicados();
    double repartoPendiente(const QString& IdArticulo, double& Aplicado);

    // ---- article row (FilaArticulo.cpp, FilaArticuloImportes.cpp) ----------
    void filaArticulo();
    bool lineaDePeso() const;
    void unidadesYCantidad();
    void preciosLinea();
    void datosArticulo();
    QString descripcionTipo(const QString& idTipo);
    void coeficiente();
    void importesFila();
    void importesLinea();
    void listaYPreciosFinales();
    bool listaConIva();
    void leeListas();
    void precioFinal(Campo total);
    QString totalGravado() const;
    void lotesEImpuestos();
    void medidasMaderera();
    QString datoArticulo(const QString& campo);
    QString costoArticulo();
    void pintaBlanco(int col);
    void cierreFila();

    // ---- values of the stored line, the header and the article --------------
    // A field is named by a Campo in the header, the lines and the article,
    // whose positions are kept, and by its name in any other recordset. The
    // header's and the line's fields are read, and made into text or number,
    // once per row.
    int columna(const ado::Recordset& rs, Campo campo) const;
    QVariant crudo(const ado::Recordset& rs, Campo campo) const;
    QVariant crudo(const ado::Recordset& rs, const QString& campo) const { return rs[campo].Value(); }
    // The null-safe value as cell text: numbers in the regional form.
    QString valor(const ado::Recordset& rs, Campo campo) const;
    QString valor(const ado::Recordset& rs, const QString& campo) const { return textoDe(crudo(rs, campo)); }
    double numero(const ado::Recordset& rs, Campo campo) const;
    double numero(const ado::Recordset& rs, const QString& campo) const { return numeroDe(crudo(rs, campo)); }
    template <typename Nombre>
    QString recortado(const ado::Recordset& rs, const Nombre& campo) const { return vb::Trim(valor(rs, campo)); }
    template <typename Nombre>
    vb::Currency moneda(const ado::Recordset& rs, const Nombre& campo) const { return monedaDe(crudo(rs, campo)); }
    // A stored flag: true when it holds a value other than 0.
    bool marca(const ado::Recordset& rs, Campo campo) const;
    bool marca(const ado::Recordset& rs, const QString& campo) const { return marcaDe(crudo(rs, campo)); }
    // crudo(rs, campo).isNull()
    bool nulo(const ado::Recordset& rs, Campo campo) const;
    // The kept fields of the lines or the header; nullptr for another recordset.
    CamposLeidos* leidos(const ado::Recordset& rs) const;
    // A kept field's text, made the first time it is asked for on the row.
    const QString& textoLeido(CamposLeidos::Leido& leido) const;
    // The field's text, number and flag made from the cell as kept: a Null,
    // a text or a number without a QVariant, the rest through textoDe,
    // numeroDe and marcaDe.
    QString textoCelda(CamposLeidos::Leido& leido) const;
    double numeroCelda(CamposLeidos::Leido& leido) const;
    bool marcaCelda(CamposLeidos::Leido& leido) const;
    QString textoDe(const QVariant& v) const;
    double numeroDe(const QVariant& v) const;
    double numeroReal(double numero) const;
    QString textoNumero(double numero) const;
    vb::Currency monedaDe(const QVariant& v) const;
    // A text as an amount (Util.ValorMoneda).
    vb::Currency importeDe(const QString& texto) const;
    bool marcaDe(const QVariant& v) const;
    // The stored price carries no tax: Importe_S_IVA and importe both set and equal.
    bool mismoImporte(const ado::Recordset& linea) const;
    // The line's field as trimmed text, kept for the rest of the row.
    const QString& lin(Campo campo) const;
    QVariant linCrudo(Campo campo) const { return crudo(m_lineas, campo); }
    bool linNulo(Campo campo) const { return nulo(m_lineas, campo); }
    double linNum(Campo campo) const { return numero(m_lineas, campo); }
    double cotizacion() const { return numero(m_cabecera, Campo::Cotizacion); }

    // ---- the article grid ----------------------------------------------------
    // The line's cell without a copy, good until that cell is written.
    const QString& celda(int col) const;
    void pone(int col, const QString& texto);
    int ultima() const;
    // The customer programs that load some lines their own way.
    enum class Programa { Otro, Quenzal, Quistrel };
    bool esHost(Programa programa) const;
    bool esTC(const char* tc) const;

    ClsCmnCptes& m_cmn;
    QString m_TC;
    QString m_tcMayusculas; // trimmed, as the pending quantities compare it
    QString m_SucNroLetra;
    QString m_IdComplemento;
    controls::FlexGrid& m_tareas;
    controls::FlexGrid& m_articulos;
    controls::FlexGrid& m_otros;
    OpcionesCarga& m_op;
    ReglasDestino m_reglas;
    // Runs every step of the load under the routine's error box; the load
    // never reads the last error it keeps.
    vb::StepRunner m_pasos;

    // settings
    bool m_preciosFinales = false;
    bool m_stockRemitos = false;
    bool m_entregaParcial = true;
    bool m_depositoEnCptes = false;
    QString m_condIva;
    QString m_ordenFacturaNP;
    bool m_ordenPorCodigo = false;
    bool m_facturaNPPreparadas = false;
    // 9999 (no CANTLINEAS row) and 0 put no limit on the lines.
    static constexpr short kSinLimite = 9999;
    short m_limite = kSinLimite;
    bool m_niega = false;
    bool m_sistemaCompras = false;
    QString m_prefijo;
    QString m_filtro;

    ado::Recordset m_cabecera;
    ado::Recordset m_tareasRs;
    ado::Recordset m_lineas;
    ado::Recordset m_observ;
    std::unique_ptr<ado::Recordset> m_articulo;
    // The voucher's articles and their unit equivalences, read for all the
    // lines at once for this load's own searches and conversions.
    std::unique_ptr<lookups::ArticulosLeidos> m_articulosLeidos;
    std::unique_ptr<numbering::EquivalenciasLeidas> m_equivalencias;
    bool m_hallado = false;

    // the article loop
    short m_cuenta = 0;
    bool m_primera = true;
    short m_modoUNegocio = 0;
    QSet<vb::TextKey> m_cargados;
    // What delivery notes and orders applied of each article of the voucher,
    // read once per call when a line first needs it.
    std::optional<QHash<vb::TextKey, double>> m_aplicados;
    // The voucher's distribution and the stock delivered against it, read
    // once per call when a line first needs them.
    std::optional<RepartosComprobante> m_repartos;
    // The fields of the current line and of the header, as read.
    mutable CamposLeidos m_leidosLineas;
    mutable CamposLeidos m_leidosCabecera;
    // Keyed by the number's bits (claveNumero()).
    mutable TextosDeNumeros m_textosNumero;
    mutable QHash<quint64, double> m_numeros;
    // Field positions in the article.
    mutable PosicionesCampos m_columnasArticulo;
    mutable std::optional<Programa> m_programa; // the running program, once asked
    mutable QHash<vb::TextKey, vb::Currency> m_importes;
    // The stored article codes of the lines, as they stand.
    QStringList m_articulosLineas;
    // CONIVA of the voucher's articles in their sales price lists, by article
    // and list as the database compares them, read once per call when a line
    // first needs it; no article is covered when that read failed.
    struct Listas {
        QSet<vb::TextKey> articulos;
        QHash<vb::TextKey, QVariant> conIva;
        QSet<vb::TextKey> dobles;   // pairs with more than one row
    };
    std::optional<Listas> m_listas;
    // Article type descriptions already read in this call.
    QHash<vb::TextKey, QString> m_tiposArticulo;
    ui::EventPacer m_eventos;
    short m_reparto = 0;
    double m_aplicado = 0;
    double m_pendiente = 0;
    int m_fila = 0;
    bool m_fusionada = false; // the line was merged into the earlier row m_fila
    FusionLineas m_fusion;
};

} // namespace vouchers
