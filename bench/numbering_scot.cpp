// The "SCOT" number proposal of the quote window with 1,000,000 accounting
// entries, once on a database with the entries' voucher index and once on a
// copy without it, in one run.
// bench-links: avrelon_numbering avrelon_schema

#include "BaseBench.h"

#include "data/DatabaseBuilder.h"
#include "db/DB_Dll.h"
#include "numbering/ast.h"
#include "platform/ado/Connection.h"
#include "platform/win/ProgramFolder.h"
#include "startup/GlobalModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <iostream>

namespace {

// Both database names live in the same temporary folder. The second is a file copy of the first
// with IX_MV_ASIENTOS_CPTE dropped.
const QString kConIndice = QStringLiteral("GESTION");
const QString kSinIndice = QStringLiteral("GESTIONSINIX");

// 1,000,000 entries over ten voucher types, five branches and five letters;
// "SCOT" 0001 X holds 2,000 of them, numbered up to 6000.
void fillEntries(ado::Connection& c)
{
    // Six cross joins of ten digits give 10^6 rows, one per combination of a, b, c, d, e and f.
    c.Execute(QStringLiteral("CREATE TABLE DIGITOS (I INTEGER)"));
    c.Execute(QStringLiteral("INSERT INTO DIGITOS VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)"));
    // Digit a picks a four-character slot for TC (a = 0 is "SCOT"), b % 5 + 1 picks the branch,
    // and c % 5 picks the letter ("X" when c is 0 or 5). NUMERO is c*1000 + d*100 + e*10 + f + 1,
    // so for SCOT/0001/X the highest is c = 5 with d, e, f = 9, which gives 6000.
    c.Execute(QStringLiteral(
        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, MES_OPERATIVO, PERIODO, TIPO_REG, "
        "\"NUMERO ASIENTO\") "
        "SELECT rtrim(substr('SCOTFC  NC  RM  OP  ND  IR  VS  CBFPNP  ', a.I * 4 + 1, 4)), "
        "'000' || (b.I % 5 + 1), printf('%08d', c.I * 1000 + d.I * 100 + e.I * 10 + f.I + 1), "
        "substr('XABCR', c.I % 5 + 1, 1), '1.1.1', d.I + 1, 2024, 'RS', e.I * 10 + f.I + 1 "
        "FROM DIGITOS a, DIGITOS b, DIGITOS c, DIGITOS d, DIGITOS e, DIGITOS f"));
    c.Execute(QStringLiteral("DROP TABLE DIGITOS"));
    // The book's last number is 5, but proposal() expects "00006001", one past the highest entry
    // number, rather than 6.
    c.Execute(QStringLiteral(
        "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, LETRAS, SISTEMA, X_SUC_DEFAULT, X_NRO_DESDE, X_NRO_HASTA, "
        "X_ULTIMO_NRO) VALUES ('SCOT', 1, 'X', 'COMPRAS', 1, 1, 99999999, 5)"));
}

struct Databases {
    QTemporaryDir dir;

    // The steps run in this order: build and fill the indexed database, reset the global module,
    // copy the file, open the copy, drop its index and reset again. The copy is taken after
    // filling, so both databases hold the same million entries.
    Databases()
    {
        preparaCarpetaBench(dir.path());
        data::createDatabase(dir.path(), kConIndice, data::kGestionSchema);
        abreBaseBench(kConIndice);
        fillEntries(startup::gDB().gCnn());
        startup::resetGlobalModule();
        QFile::copy(QDir(dir.path()).filePath(kConIndice + QStringLiteral(".sqlite")),
                    QDir(dir.path()).filePath(kSinIndice + QStringLiteral(".sqlite")));
        abreBaseBench(kSinIndice);
        startup::gDB().gCnn().Execute(QStringLiteral("DROP INDEX IX_MV_ASIENTOS_CPTE"));
        startup::resetGlobalModule();
    }
};

Databases& databases()
{
    static Databases d;
    return d;
}

// databases() builds both databases on first use. Each iteration clears numero before asking for
// the proposal, so the check after the loop sees only the last iteration's answer.
void proposal(benchmark::State& state, const QString& dbName)
{
    databases();
    abreBaseBench(dbName);
    QString numero;
    for (auto _ : state) {
        QString sucursal, letra;
        short modifica = 0;
        numero.clear();
        numbering::Obtener_Nro_Comprobante(QStringLiteral("SCOT"), sucursal, numero, letra, modifica, true,
                                           QString(), QString());
        benchmark::DoNotOptimize(numero);
    }
    if (numero != QLatin1String("00006001"))
        state.SkipWithError("unexpected proposal");
    state.SetLabel(numero.toStdString());
    // Resets after each benchmark, so the next one opens its own database afresh.
    startup::resetGlobalModule();
}

void BM_ScotProposalWithIndex(benchmark::State& state)
{
    proposal(state, kConIndice);
}

void BM_ScotProposalWithoutIndex(benchmark::State& state)
{
    proposal(state, kSinIndice);
}

BENCHMARK(BM_ScotProposalWithIndex)->Unit(benchmark::kMillisecond);
// The run without the index is capped at five iterations.
BENCHMARK(BM_ScotProposalWithoutIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // A QCoreApplication is created before any benchmark runs. No widgets are used here.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
