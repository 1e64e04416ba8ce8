#pragma once

#include <QString>

#include <functional>

namespace lookups {

// What a LIKE lookup reads besides its arguments: the settings and the
// query masks.
struct EntornoLike {
    long filas = 1000;              // TopConsArt
    bool conImagen = false;         // ConsultaArticuloConImagen "SI"
    bool usaConsultaLike = false;   // UsaConsultaLIKE "SI"
    bool exigeClave = false;        // EXIGECLAVECONSULTALIKEARTICULOS "SI"
    QString tituloClientes;         // gTituloClientes
    QString tituloProveedores;      // gTituloProveedores
    bool hayMascaras = false;       // the query-mask file exists
    // The cleaned condition of the table's mask; false when it has none.
    std::function<bool(const QString& tabla, QString& condicion)> condicionMascara;
    // ArmaCamposMascara: the column list ("*" without a mask) and its first column.
    std::function<void(const QString& tabla, QString& campos, QString& primerCampo)> camposMascara;
    // CreaMascarasTropa: appends the tropa masks when the table is a tropa view.
    std::function<void(const QString& tabla)> creaMascarasTropa;
};

// The lookup a LIKE search runs, or why none runs.
struct ConsultaLike {
    enum class Tipo { Busqueda, SinClave, SinCampos } tipo = Tipo::Busqueda;
    QString sentencia;
    QString campoDevuelto;
    bool cmpsDelServicio = false;    // articles and recipients pass the service's CmpsDevueltos
    bool destinatarios = false;
    QString aviso;                   // SinCampos: the notice shown
    QString sentenciaAviso;          // SinCampos of clients: the "*" lookup run after it
};

// The statement of a LIKE lookup over `Tabla` for the typed `Texto` and the
// caller's condition, by the rules of its kind of table. `Tabla` and `Texto`
// change as the caller sees them (articles by name turn the blanks of Texto
// into "%"); `Tabla` keeps "V_MA_ARTICULOS" for a "STK_MA_ARTICULOS" lookup
// until the caller puts the original back.
ConsultaLike ArmaConsultaLike(QString& Tabla, QString& Texto, const QString& Condicion, bool PorCodigo,
                              const EntornoLike& entorno);

} // namespace lookups
