#include "vouchers/common/ClsCmnCptes.h"

#include "startup/Formatting.h"
#include "startup/GlobalModule.h"
#include "startup/StatementBuilder.h"

#include "db/DB_Dll.h"
#include "platform/ado/PreparedStatement.h"
#include "platform/dravont2/Sistema.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Format.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "platform/win/Clock.h"
#include "platform/win/ProgramFolder.h"

#include <QRegularExpression>

#include <functional>

namespace vouchers {

namespace {

QString texto(const QString& valor)
{
    return startup::gDB().SQLValue(valor, QStringLiteral("'"));
}

// Who and where are 50-character columns; a longer host or login name would
// make the server refuse the whole row, so it is written cut to the width.
constexpr int kLargoQuienYDonde = 50;

QString textoCortado(const QString& valor)
{
    return texto(valor.left(kLargoQuienYDonde));
}

// The complement goes into the statement as it stands, so it must be a whole
// number; anything else would change the statement.
QString complemento(const QString& valor)
{
    static const QRegularExpression entero(QStringLiteral("^ *[-+]?[0-9]+ *$"));
    if (!entero.match(valor).hasMatch())
        throw vb::VbError(vb::errnum::TypeMismatch);
    return valor;
}

QString tipoAccion(bool lEsAlta, bool lEsModificacion)
{
    if (lEsAlta)
        return QStringLiteral("A");
    return lEsModificacion ? QStringLiteral("M") : QStringLiteral("B");
}

// A step that writes one column of the row: the name first, so a value that
// cannot be produced leaves the pair half empty and the statement unusable.
vb::Step columna(int indice, const char* nombre, std::function<QString()> valor)
{
    return [=] {
        startup::gCamposSQL.at(indice).CampoNombre = QString::fromLatin1(nombre);
        startup::gCamposSQL.at(indice).CampoDato = valor();
    };
}

} // namespace

void ClsCmnCptes::ActualizaBuchon(const QString& TC, const QString& SucNroLetra,
                                  const QString& IdComplemento, bool lEsAlta, bool lEsModificacion,
                                  bool GeneraSentencia, QString* SentenciaSQL, const QString& NroAsiento)
{
    QString sql;
    // Run here, the moment is bound as a date-time value; only the text handed
    // back for a caller's script carries it as text.
    const QDateTime ahora = win::now();
    const QDateTime momento(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute()));
    vb::StepRunner(vb::OnError::Skip).run({
        [&] { startup::gCamposSQL.assign(9, startup::CampoValor{}); },
        [&] { sql = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES "); },
        columna(0, "TC", [&] { return texto(startup::gUtil().FormateaCodigo(vb::Trim(TC), 4)); }),
        columna(1, "IdComprobante", [&] { return texto(SucNroLetra); }),
        columna(2, "IdComplemento", [&] { return complemento(IdComplemento); }),
        columna(3, "Tipo_accion", [&] { return texto(tipoAccion(lEsAlta, lEsModificacion)); }),
        columna(4, "FECHAHORA",
                [&] { return GeneraSentencia ? texto(vb::Format(momento, startup::FmtFechaHora())) : QStringLiteral("?"); }),
        columna(5, "Usuario", [] { return textoCortado(startup::gUsuarioLogeado); }),
        columna(6, "PC", [] { return textoCortado(startup::gSistema().NombreEquipo()); }),
        columna(7, "SYSTEMUSER", [] { return textoCortado(win::executableName()); }),
        columna(8, "NUMEROASIENTO", [&] { return startup::gDB().SQLValue(NroAsiento, QStringLiteral("@")); }),
        [&] { startup::AgregaColumnasValores(sql, startup::gCamposSQL, true); },
        [&] {
            if (GeneraSentencia) {
                if (SentenciaSQL)
                    *SentenciaSQL = sql;
                return;
            }
            long registros = 0;
            if (const auto sentencia = startup::gDB().PreparaSentencia(sql))
                startup::gDB().EjecutaPreparada(*sentencia, QVariantList{momento}, registros);
        },
    });
}

} // namespace vouchers
