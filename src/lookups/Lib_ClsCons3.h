#pragma once

#include "lookups/ArgumentosConsulta.h"
#include "lookups/SentenciaConsulta.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace lookups {

// The lookup service. A caller sets CampoDevuelto (and Checks, UsaCantidades)
// before a lookup and reads ValorDevuelto, Valores and Cantidades after it.
// "No list" (a cancelled lookup) is an empty optional, told apart from an
// empty list (accepted with nothing chosen).
class Lib_ClsCons3 {
public:
    // Reads MostrarStockenConsultas, the stock colours and UsaConsultaLike
    // from the configuration table, in that order; a setting that cannot be
    // read ends the reading, the rest keeping their defaults.
    Lib_ClsCons3();

    QVariant StkNivel1;
    QVariant StkNivel2;
    QVariant StkNivel3;
    QVariant StkNivel4;
    QString MuestraStock;
    std::optional<QStringList> CmpsDevueltos = QStringList();
    std::optional<QStringList> Valores = QStringList();
    std::optional<QVariantList> Cantidades;
    bool Checks = false;
    QVariant ValorDevuelto;
    QString gConnString;                  // connection string of the lookups' own queries
    QString gRutaMascaraConsultas;        // full path of the query-mask file
    bool gUsarMascarasConsultas = false;  // lookups by table code use the query-mask file
    bool UsaCantidades = false;           // the list's quantity keys are on
    QString CampoDevuelto;                // in: the column whose value comes back

    // Option lists: every option of CheckOpciones begins with its check
    // state ("1" checked); MenuOpciones shows the options as they stand.
    // An element that is itself a list stands for the options when first.
    QString CheckOpciones(const QString& Titulo, const QStringList& CmpsDevueltos, const QVariantList& Opc);
    QString MenuOpciones(const QString& Titulo, const QVariantList& Opc);

    // Shows the lookup of `sql` (a SELECT statement or a table code) and
    // leaves the user's choice in ValorDevuelto and Valores. A read that
    // failed (its one box shown) shows no window and answers no choice:
    // ValorDevuelto empty, no Valores.
    void ConsultaSearch(const QString& sql, ArgumentosConsulta& argumentos);
    void ConsultaSearch(const QString& sql);

    // The lines of a text file as a pick list; the chosen line or "".
    QString ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo,
                                 const QString& Separador = {});

private:
    SentenciaArmada ArmaSentencia(const QString& sql, ArgumentosConsulta& argumentos) const;
    void MuestraLista(const QString& sentencia, ArgumentosConsulta& argumentos);
    void MuestraArbol(const QString& sentencia);
    QString MuestraOpciones(const QString& Titulo, const QVariantList& Opc, bool checks);

    bool m_usaConsultaLike = false;
};

// The program's one lookup service, created on first use.
Lib_ClsCons3& gConsulta();
// Releases it (tests start from a fresh service).
void resetConsulta();

// The eleven default query masks appended to the service's mask file.
void CreaMascarasDefault();

// The start-up's part of the lookups, in its order: the connection string,
// the query masks switched on, the mask file in the program folder
// (`carpeta` ends with the separator), and the default masks written when
// no such file exists. The start-up calls it through its hook.
void PreparaConsultas(const QString& connString, const QString& carpeta);

} // namespace lookups
