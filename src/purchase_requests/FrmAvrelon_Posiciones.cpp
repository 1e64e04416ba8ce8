// Storage positions: the first position of a deposit meant for the article
// (or its category, or its type) that still has room for it.
#include "purchase_requests/FrmAvrelon.h"

#include "numbering/NumberingText.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/win/AppSettings.h"
#include "vouchers/common/ClsCmnCptes.h"

namespace purchase_requests {

namespace {

constexpr int kLargoPrefijoDefecto = 4;

// How many leading characters of a position code name its deposit: the
// setting [Posiciones] LargoPrefijoDeposito of avrelon.ini, 4 (the width of
// a deposit code) when missing or unusable.
int largoPrefijoDeposito()
{
    bool ok = false;
    const int largo = win::appSetting(QStringLiteral("Posiciones"), QStringLiteral("LargoPrefijoDeposito"))
                          .trimmed()
                          .toInt(&ok);
    return ok && largo > 0 ? largo : kLargoPrefijoDefecto;
}

QString campoRecortado(const ado::Recordset& rs, const char* campo)
{
    return vb::Trim(startup::gUtil().ValorCampo(rs[QString::fromLatin1(campo)]).toString());
}

} // namespace

bool FrmAvrelon::Lctr_DarUbicacion(QString& IdArticulo, QString& IdDeposito, QString& /*IdUnidad*/, QString& IdLote,
                                   float& CantidadPedida, float& CantidadAsignada, QString& UbicacionAsignada)
{
    db::DB_Dll& db = startup::gDB();
    ado::Recordset articulo;
    bool hallado = false;
    // An article without category or type is not searched by it: a blank
    // would match the positions meant for other articles, which leave those
    // columns blank.
    auto busca = [&](const char* condicion, const char* campo) {
        if (!hallado || CantidadAsignada > 0)
            return;
        const QString valor = campoRecortado(articulo, campo);
        if (!valor.isEmpty())
            buscaPosicion(QString::fromLatin1(condicion) + db::Literal(valor), IdArticulo,
                          IdDeposito, IdLote, CantidadPedida, CantidadAsignada, UbicacionAsignada);
    };
    const bool leido = vb::StepRunner(vb::OnError::Report, [this](const vb::VbError& e) {
                           return MuestraError(e, QStringLiteral("Abrir Recordser"));
                       }).run({
            [&] {
                CantidadAsignada = 0;
                UbicacionAsignada.clear();
            },
            [&] {
                // Codes are compared trimmed: digit codes are stored right-aligned.
                const db::Lectura lectura = db.ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), vb::Trim(IdArticulo),
                                                             QStringLiteral("LTRIM(RTRIM(IdArticulo))"), &articulo, 8,
                                                             QString(), true);
                if (lectura == db::Lectura::Fallida)
                    throw numbering::LecturaFallida();
                hallado = lectura == db::Lectura::ConFilas;
            },
            [&] { busca("LTRIM(RTRIM(IdArticulo)) = ", "IdArticulo"); },
            [&] { busca("LTRIM(RTRIM(IdRubro))= ", "IdRubro"); },
            [&] { busca("LTRIM(RTRIM(IdTipo)) = ", "idTipo"); },
        });
    if (articulo.State() == ado::adStateOpen)
        db.CierraRecordset(articulo);
    return leido;
}

// Positions of the deposit meeting `condicion`, in position order; the
// first with free room (its capacity less the article's stock there) is
// the answer, with the requested quantity or the free room when smaller.
// A read that failed raises numbering::LecturaFallida.
void FrmAvrelon::buscaPosicion(const QString& condicion, const QString& IdArticulo, const QString& IdDeposito,
                               const QString& IdLote, float CantidadPedida, float& CantidadAsignada,
                               QString& UbicacionAsignada)
{
    db::DB_Dll& db = startup::gDB();
    QString sql = QStringLiteral("SELECT * FROM V_MA_POSIC WHERE ") + condicion
        + QStringLiteral("  AND Capacidad > 0 AND LTRIM(RTRIM(SUBSTRING(IDPOSICION,1,")
        + QString::number(largoPrefijoDeposito()) + QStringLiteral("))) = ") + db::Literal(vb::Trim(IdDeposito))
        + QStringLiteral(" ORDER BY IDPOSICION");
    ado::Recordset rs;
    if (db.AbrirRecordset(sql, rs, &db.gCnn(), ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified,
                          true)
        == db::Lectura::Fallida)
        throw numbering::LecturaFallida();
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString posicion = startup::gUtil().ValorCampo(rs[QStringLiteral("IdPosicion")]).toString();
        QString deposito = vb::Trim(IdDeposito);
        QString unidad = vouchers::ClsCmnCptes::Ignorar;
        const double libre = startup::gUtil().ValorCampo(rs[QStringLiteral("Capacidad")]).toDouble()
            - cmnCptes().ObtieneStock(IdArticulo, deposito, IdLote, QString(), posicion, unidad);
        if (libre > 0) {
            CantidadAsignada = std::min(CantidadPedida, static_cast<float>(libre));
            UbicacionAsignada = posicion;
            break;
        }
    }
    db.CierraRecordset(rs);
}

} // namespace purchase_requests
