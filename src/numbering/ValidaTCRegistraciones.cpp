/*
 * Computes the next accounting entry number for an operating month, period and register type. It
 * takes one above the highest NUMERO ASIENTO in the entries table for that condition, or 1 when
 * there is none. It then checks the cost-centre entries table: if that number is already present
 * there, the number moves to one above the cost-centre maximum. Errors are reported through a
 * StepRunner, and a run left on an error answers 0.
 */
#include "numbering/ast.h"

#include "numbering/NumberingText.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "startup/GlobalModule.h"

#include <cmath>

namespace numbering {

namespace {

const QString kAsientos = QStringLiteral("@ADMIN_MV_ASIENTOS");
const QString kAsientosCCosto = QStringLiteral("@ADMIN_MV_ASIENTOSCCOSTO");

// Month and period go into the statement as the numerals of their numeric
// values, so a text can only ever add a number.
QString numeral(const QVariant& valor)
{
    // Integral values below 1e15 print as plain integers, for example 12.0 gives "12"; others
    // print with 15 significant digits, for example 1.5 gives "1.5".
    const double numero = ValDe(valor);
    if (std::trunc(numero) == numero && std::abs(numero) < 1e15)
        return QString::number(static_cast<qint64>(numero));
    return QString::number(numero, 'g', 15);
}

QString condicion(const QVariant& MesOperativo, const QVariant& Periodo, const QVariant& TipoReg)
{
    // A Null or blank type selects the alternative condition; a given type is compared after
    // trimming.
    const QString tipo = TipoReg.isNull() ? QString() : vb::Trim(TipoReg.toString());
    const QString mes = QStringLiteral("MES_OPERATIVO = ") + numeral(MesOperativo);
    const QString periodo = QStringLiteral(" AND PERIODO = ") + numeral(Periodo);
    if (!tipo.isEmpty())
        return mes + QStringLiteral(" AND TIPO_REG = ") + db::Literal(tipo) + periodo;
    return mes + QStringLiteral(" AND (TIPO_REG = '") + QChar(0xFF) + QStringLiteral("RS' OR TIPO_REG = '')")
        + periodo;
}

QString maximo(const QString& tabla, const QString& donde)
{
    return QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM ") + tabla
        + QStringLiteral(" WITH(NOLOCK) WHERE ") + donde;
}

// NRO_ASIENTO of the first row; Null without a row.
QVariant nroAsiento(const ado::Recordset& rs)
{
    return rs.Eof() ? QVariant() : rs.value(QStringLiteral("NRO_ASIENTO"));
}

long siguienteA(const QVariant& nro)
{
    // Example: a stored "41" gives 42; CLng rounds a fractional value first.
    return vb::CLng(ValDe(nro)) + 1;
}

} // namespace

long ValidaTCRegistraciones(const QVariant& MesOperativo, const QVariant& Periodo, const QVariant& TipoReg)
{
    db::DB_Dll& db = startup::gDB();
    QString donde;
    long numero = 0;
    bool ocupado = false;
    ado::Recordset rs;
    ado::Recordset rsCCosto;
    vb::StepRunner runner(vb::OnError::Report, ReporteDe(QStringLiteral("ValidaTCRegistraciones")));
    const bool completo = runner.run({
        [&] { donde = condicion(MesOperativo, Periodo, TipoReg); },
        [&] { LeeOSale(maximo(kAsientos, donde), rs); },
        [&] {
            const QVariant nro = nroAsiento(rs);
            // A condition with no entries yet starts at 1.
            numero = nro.isNull() ? 1 : siguienteA(nro);
        },
        [&] { db.CierraRecordset(rs); },
        [&] {
            LeeOSale(QStringLiteral("SELECT [NUMERO ASIENTO] AS [NRO_ASIENTO] FROM ") + kAsientosCCosto
                         + QStringLiteral(" WITH(NOLOCK) WHERE ") + donde
                         + QStringLiteral(" AND [NUMERO ASIENTO] = ") + QString::number(numero),
                     rsCCosto);
        },
        [&] { ocupado = !nroAsiento(rsCCosto).isNull(); },
        [&] {
            // The cost-centre maximum is read into the same recordset that held the probe.
            if (ocupado)
                LeeOSale(maximo(kAsientosCCosto, donde), rsCCosto);
        },
        [&] {
            if (ocupado && !nroAsiento(rsCCosto).isNull())
                numero = siguienteA(nroAsiento(rsCCosto));
        },
    });
    db.CierraRecordset(rs);
    db.CierraRecordset(rsCCosto);
    // 0 tells the caller that no number was computed.
    return completo ? numero : 0;
}

} // namespace numbering
