// The quote's writes (a new quote, a loaded one saved again, a cancel) under
// a link that dies at each of their statements, a refused commit and a link
// lost at the commit, whatever the clerk answers: nothing of the write stays,
// the write answers that it failed after an error box, and the next write on
// the same connection works.
#include "GuardadoFixture.h"

#include "purchase_requests/GuardadoCotizacion.h"
#include "vouchers/common/ClsCmnCptes.h"

#include "db/DB_Dll.h"
#include "platform/dravont2/Util.h"
#include "startup/GlobalModule.h"
#include "support/FaultTableRunner.h"
#include "support/LinkFaults.h"
#include "support/SmallDisk.h"

#include "data/DatabaseBuilder.h"

#include <QFile>

#include <functional>
#include <sys/statvfs.h>

namespace cotizacion_test {
namespace {

using purchase_requests::Aporte;
using purchase_requests::Cotizacion;
using purchase_requests::GuardadoCotizacion;
using purchase_requests::Resultado;

const QStringList kTablas = {QStringLiteral("C_MV_CPTE"), QStringLiteral("C_MV_CPTEINSUMOS"),
                             QStringLiteral("SOLICITUDCPRADET"), QStringLiteral("V_MV_CPTEACCIONES")};

class FallasGuardado : public Guardado {
protected:
    std::vector<qint64> ids(const char* condicion)
    {
        std::vector<qint64> out;
        for (const QString& id : consulta(cnn(), QStringLiteral("SELECT ID FROM SOLICITUDCPRADET WHERE ESTADO = 1 AND ")
                                                     + QString::fromLatin1(condicion)))
            out.push_back(id.toLongLong());
        return out;
    }

    // The cable and the lamp for P1, with the pending lines behind them.
    Cotizacion nueva()
    {
        Aporte cable;
        cable.lineas = ids("IDARTICULO = 'ART1' AND UNIMED = 'MT'");
        Aporte lampara;
        lampara.lineas = ids("IDARTICULO = 'ART2'");
        return {kId, QStringLiteral("P1"), QStringLiteral("O'Hara SA"), QStringLiteral("ADM "), false,
                {{QStringLiteral("ART1"), QStringLiteral("Cable"), QStringLiteral("9,00"), {cable}},
                 {QStringLiteral("ART2"), QStringLiteral("Lámpara d'oro"), QStringLiteral("10,00"), {lampara}}}};
    }

    // Loaded when it was stored as `foto` says.
    Cotizacion cargada(const purchase_requests::FotoCotizacion& foto)
    {
        return {QStringLiteral("000100000001X"), QStringLiteral("P1"), QStringLiteral("O'Hara SA"), QStringLiteral("1   "),
                true,
                {{QStringLiteral("ART2"), QStringLiteral("Lámpara"), QStringLiteral("5,00"), {}},
                 {QStringLiteral("ZZ9"), QStringLiteral("Sin ficha"), QStringLiteral("1,00"), {}}},
                foto};
    }

    GuardadoCotizacion guardado()
    {
        return GuardadoCotizacion(startup::gDB(), cmn, [](const vb::VbError& e) {
            return startup::gUtil().MuestraError(e, QVariant(), QString());
        });
    }

    // Runs every fault of the table over `escribe`, after a clean run that
    // counts its statements; `deshace` takes back each whole write.
    void recorre(const std::function<Resultado()>& escribe, const std::function<void()>& deshace)
    {
        const int n = testkit::countCalls(grabacion.state(), [&] { ASSERT_EQ(escribe(), Resultado::Hecha); });
        deshace();
        // A write stands or fails after the error box; it has no other answer here.
        const auto hecha = [&] {
            const Resultado resultado = escribe();
            EXPECT_TRUE(resultado == Resultado::Hecha || resultado == Resultado::Fallida) << int(resultado);
            return resultado == Resultado::Hecha;
        };
        testkit::runFaultTable({grabacion.state(), startup::gDB().gCnn(), hecha, deshace,
                                [&] { return testkit::TableSnapshot(db.connectionString(), kTablas); }},
                               testkit::faultTable(n));
    }

    vouchers::ClsCmnCptes cmn;
};

TEST_F(FallasGuardado, ANewQuote)
{
    const Cotizacion c = nueva();
    recorre([&] { return guardado().graba(c); },
            [&] {
                for (const char* sql : {"DELETE FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'",
                                        "DELETE FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000007X'",
                                        "DELETE FROM V_MV_CPTEACCIONES WHERE IDCOMPROBANTE = '000100000007X'",
                                        "UPDATE SOLICITUDCPRADET SET ESTADO = 1, SCOT = NULL WHERE SCOT = '000100000007X'"})
                    cnn().Execute(QString::fromUtf8(sql));
            });
}

// Saved again, the quote's rows come back the same: each case starts from
// the state the clean run left, loaded as it stands.
TEST_F(FallasGuardado, ALoadedQuoteSavedAgain)
{
    const auto leida = [&] { return purchase_requests::FotoCotizacion::lee(cnn(), QStringLiteral("000100000001X")); };
    purchase_requests::FotoCotizacion foto = leida();
    recorre([&] { return guardado().graba(cargada(foto)); }, [&] { foto = leida(); });
}

// The cancel compares the quote with the one loaded inside its transaction.
TEST_F(FallasGuardado, ACancel)
{
    const auto foto = purchase_requests::FotoCotizacion::lee(cnn(), QStringLiteral("000100000001X"));
    recorre([&] { return guardado().anula(QStringLiteral("000100000001X"), foto); },
            [&] { cnn().Execute(QStringLiteral("UPDATE C_MV_CPTE SET ANULADA = 0 WHERE IDCOMPROBANTE = '000100000001X'")); });
}

// The office's database moved onto a small disk, as the server "LLENO", with
// the program connected to it.
class DiscoLleno : public FallasGuardado {
protected:
    bool mueveAlDisco()
    {
        if (!disco.available())
            return false;
        startup::gDB().gCnn().Close();
        EXPECT_TRUE(QFile::copy(db.folder() + QStringLiteral("/GESTION.sqlite"), disco.filePath(QStringLiteral("GESTION.sqlite"))));
        QFile ini(db.folder() + QStringLiteral("/avrelon.ini"));
        EXPECT_TRUE(ini.open(QIODevice::ReadOnly));
        QByteArray texto = ini.readAll();
        ini.close();
        texto.replace("[Servidores]\n", "[Servidores]\nLLENO=sqlite:" + disco.filePath(QString()).toUtf8() + "\n");
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(texto);
        ini.close();
        startup::gDB().gServidor = QStringLiteral("LLENO");
        startup::gDB().OpenServerADODB(false, 3, QString(), true, false);
        return startup::gDB().gOpenFlag;
    }

    // Leaves `bytes` free on the disk.
    void dejaLibres(qint64 bytes)
    {
        QFile::remove(disco.filePath(QStringLiteral("relleno")));
        struct statvfs libre {};
        ASSERT_EQ(::statvfs(QFile::encodeName(disco.filePath(QString())).constData(), &libre), 0);
        const qint64 sobra = qint64(libre.f_bavail) * qint64(libre.f_bsize) - bytes;
        QFile relleno(disco.filePath(QStringLiteral("relleno")));
        ASSERT_TRUE(relleno.open(QIODevice::WriteOnly));
        const QByteArray bloque(4096, 'x');
        for (qint64 escrito = 0; escrito + bloque.size() <= sobra; escrito += bloque.size())
            relleno.write(bloque);
    }

    testkit::TableSnapshot foto() const
    {
        return testkit::TableSnapshot(data::connectionString(QStringLiteral("LLENO"), QStringLiteral("GESTION")), kTablas);
    }

    testkit::SmallDisk disco{4 * 1024 * 1024};
};

// With less and less room the save fails at each of its stages in turn (the
// journal, a page, the commit): each time nothing is left of it, until there
// is room enough and the save is whole.
TEST_F(DiscoLleno, AFullDiskAtEveryStageLeavesNothingUntilTheSaveFits)
{
    if (!mueveAlDisco())
        GTEST_SKIP() << disco.reason().toStdString();
    const Cotizacion c = nueva();
    int fallidas = 0;
    Resultado resultado = Resultado::Fallida;
    for (qint64 libres = 0; libres <= 64 * 4096 && resultado != Resultado::Hecha; libres += 4096) {
        for (const int respuesta : {vbAbort, vbIgnore}) {
            SCOPED_TRACE(std::to_string(libres) + " bytes free, answer " + std::to_string(respuesta));
            dejaLibres(libres);
            const testkit::TableSnapshot antes = foto();
            testkit::ScriptedPrompter cajas;
            cajas.answerEvery(respuesta);
            resultado = guardado().graba(c);
            if (resultado == Resultado::Hecha)
                break;
            ++fallidas;
            EXPECT_EQ(resultado, Resultado::Fallida);
            EXPECT_EQ(foto().differenceFrom(antes), QString());
            EXPECT_FALSE(cajas.boxes().empty());
        }
    }
    EXPECT_EQ(resultado, Resultado::Hecha);
    EXPECT_GT(fallidas, 2);
    EXPECT_EQ(foto().rows(QStringLiteral("V_MV_CPTEACCIONES")).size(), 1);
}

} // namespace
} // namespace cotizacion_test
