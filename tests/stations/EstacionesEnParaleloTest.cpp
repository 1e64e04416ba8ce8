// Four stations at once on one database, each a process with its own
// connection, saving, cancelling and handing off quotes on request lines
// picked at random (few lines, so often the same), and posting delivery
// notes of those lines' articles, kits whose inputs go to input vouchers
// numbered from one book. Afterwards the whole
// database must hold together, and what each station was told of each
// action must be what is stored.
#include "CuentasEstacion.h"

#include "support/TempDatabase.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Each Dicho is one action line from a station's log. For a save, lineas lists the request-line
// IDs it took.
struct Dicho {
    QString accion; // S, A, H or P
    QString id;
    QString resultado; // stored, refused, unknown
    QStringList lineas;
};

// Adds the list of actions each station was told about to the counts read from the log's last
// line.
struct Bitacora : CuentasEstacion {
    std::vector<Dicho> dichos;
};

// Each line is split on spaces. A line of exactly seven fields that begins with "#" holds the
// counts. Any other line with at least three fields is an action, and its optional fourth field is
// split on commas. For example, "S Q1 stored 3,7" gives the lines {3, 7}. Shorter lines are
// skipped, which includes the empty line after the last newline.
Bitacora leeBitacora(const QString& archivo)
{
    Bitacora b;
    QFile f(archivo);
    // A log that cannot be opened fails the test, and the station then counts as having been told
    // nothing.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << archivo.toStdString();
    for (const QByteArray& linea : f.readAll().split('\n')) {
        const QStringList partes = QString::fromUtf8(linea).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (partes.size() == 7 && partes[0] == QLatin1String("#")) {
            b.grabaciones = partes[1].toLong();
            b.grabacionesBloqueadas = partes[2].toLong();
            b.otras = partes[3].toLong();
            b.otrasBloqueadas = partes[4].toLong();
            b.posteos = partes[5].toLong();
            b.posteosBloqueados = partes[6].toLong();
        } else if (partes.size() >= 3) {
            b.dichos.push_back({partes[0], partes[1], partes[2],
                                partes.size() > 3 ? partes[3].split(QLatin1Char(',')) : QStringList()});
        }
    }
    return b;
}

class EstacionesEnParalelo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The SCOT book uses branch 1, letter X and last number 1. revisaBase holds stored quotes
        // to that branch, that letter and the number range.
        cnn().Execute(QStringLiteral(
            "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, LETRAS, EXTERNO, MODIFICANUMERACION, "
            "X_SUC_DEFAULT, X_NRO_DESDE, X_NRO_HASTA, X_ULTIMO_NRO) "
            "VALUES ('SCOT', 1, 'Solicitud de Cotización', 'COMPRAS', 'X', 0, 0, 1, 1, 99999999, 1)"));
        // 200 request lines over five request numbers (i % 5) and eight articles (i % 8), so
        // stations often pick the same lines. For i = 7 the request number is "0001" + "00000002"
        // + "X", which is "000100000002X".
        for (int i = 1; i <= 200; ++i)
            cnn().Execute(QStringLiteral("INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, "
                                         "CANTIDAD, UNIMED, ESTADO) VALUES (?, 'ANA', ?, 'Articulo', 1, 'UN', 1)"),
                          QVariantList{QStringLiteral("0001%1X").arg(i % 5, 8, 10, QLatin1Char('0')),
                                       QStringLiteral("ART%1").arg(i % 8)});
        stock();
    }

    // The request lines' articles are kits of two inputs; a delivery note
    // takes them out of one deposit and its inputs go to an input voucher.
    void stock()
    {
        // Each article ART0 to ART7 is a kit made of 2 of I1 and 0.5 of I2.
        for (int i = 0; i < 8; ++i) {
            const QString kit = QStringLiteral("ART%1").arg(i);
            cnn().Execute(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO) "
                                         "VALUES (?, 'Articulo', 'UN', 0)"),
                          QVariantList{kit});
            cnn().Execute(QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, "
                                         "CANTIDAD) VALUES (?, 'I1', 'UN', 2), (?, 'I2', 'UN', 0.5)"),
                          QVariantList{kit, kit});
        }
        // Adds the two inputs, the RM delivery-note type, the PE input-voucher book starting at 0,
        // the stock reasons and the configuration values the postings work with.
        for (const char* sql : {
                 "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO) VALUES "
                 "('I1', 'Insumo 1', 'UN', 1), ('I2', 'Insumo 2', 'UN', 2)",
                 "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, ES, DEBEHABER) VALUES ('RM', 1, 'Ventas', 'S', 'D')",
                 "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, LETRAS, X_SUC_DEFAULT, X_NRO_DESDE, X_NRO_HASTA, "
                 "X_ULTIMO_NRO) VALUES ('PE', 1, 'STOCK', 'X', 1, 1, 99999999, 0)",
                 "INSERT INTO V_TA_MOTIVOSTOCK (IDMOTIVOSTOCK, DESCRIPCION) VALUES ('   1', 'Remitos'), "
                 "('   9', 'Ajustes')",
                 "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('DepositoDefault', '0001'), "
                 "('MotivoStockDefault', '9'), ('MotivoStockRemito', '1'), ('AsientosXStock', 'NO'), "
                 "('IR_Oblig', 'NO')",
             })
            cnn().Execute(QString::fromLatin1(sql));
    }

    // All setup and all checks go through the temporary database's gestion connection.
    ado::Connection& cnn() { return db.gestion(); }

    // Runs `estaciones` stations for `segundos` and reads what each was told.
    std::vector<Bitacora> corre(int estaciones, int segundos)
    {
        // Every station is started before any is waited on, so they all run at once. Each gets the
        // folder, the server, its account E1, E2 and so on, the duration, a distinct number 1000 +
        // i and its log path.
        std::vector<std::unique_ptr<QProcess>> procesos;
        for (int i = 1; i <= estaciones; ++i) {
            auto p = std::make_unique<QProcess>();
            // Forwards each station's error output, so its messages show in the test output.
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QStringLiteral(AVRELON_ESTACION),
                     {db.folder(), db.server(), QStringLiteral("E%1").arg(i), QString::number(segundos),
                      QString::number(1000 + i), bitacora(i)});
            procesos.push_back(std::move(p));
        }
        std::vector<Bitacora> bitacoras;
        for (int i = 1; i <= estaciones; ++i) {
            QProcess& p = *procesos[std::size_t(i - 1)];
            // Allows 20 s beyond the run. A timeout or a nonzero exit fails the test, but the log
            // is still read.
            EXPECT_TRUE(p.waitForFinished((segundos + 20) * 1000)) << "station " << i;
            EXPECT_EQ(p.exitCode(), 0) << "station " << i;
            bitacoras.push_back(leeBitacora(bitacora(i)));
        }
        return bitacoras;
    }

    QString bitacora(int estacion) const { return db.folder() + QStringLiteral("/E%1.log").arg(estacion); }

    // Returns each row as its fields turned to strings and joined by '|'. No rows gives an empty
    // list.
    QStringList filas(const QString& sql, const QVariantList& valores = {})
    {
        QStringList filas;
        ado::Recordset rs = cnn().Execute(sql, valores);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList campos;
            for (int i = 0; i < rs.fields().Count(); ++i)
                campos << rs.fields().Item(i).Value().toString();
            filas << campos.join(QLatin1Char('|'));
        }
        return filas;
    }

    // Nothing half-stored, nothing shared, every number inside its book.
    void revisaBase()
    {
        // A line in state 0 must point to a stored SCOT quote, and a line in state 1 must carry no
        // SCOT.
        EXPECT_EQ(filas(QStringLiteral("SELECT ID, ESTADO, SCOT FROM SOLICITUDCPRADET WHERE (ESTADO = 0 AND NOT EXISTS "
                                       "(SELECT 1 FROM C_MV_CPTE C WHERE C.TC = 'SCOT' AND C.IDCOMPROBANTE = SCOT)) "
                                       "OR (ESTADO = 1 AND SCOT IS NOT NULL)")),
                  QStringList())
            << "request lines taken by no stored quote";
        // Every stored quote has at least one article row and an action row.
        EXPECT_EQ(filas(QStringLiteral("SELECT C.IDCOMPROBANTE FROM C_MV_CPTE C WHERE C.TC = 'SCOT' AND (NOT EXISTS "
                                       "(SELECT 1 FROM C_MV_CPTEINSUMOS I WHERE I.TC = 'SCOT' AND I.IDCOMPROBANTE = "
                                       "C.IDCOMPROBANTE) OR NOT EXISTS (SELECT 1 FROM V_MV_CPTEACCIONES A WHERE "
                                       "A.TC = 'SCOT' AND A.IDCOMPROBANTE = C.IDCOMPROBANTE))")),
                  QStringList())
            << "quotes stored without their articles or their action row";
        // Article rows must not outlive their quote.
        EXPECT_EQ(filas(QStringLiteral("SELECT IDCOMPROBANTE FROM C_MV_CPTEINSUMOS WHERE TC = 'SCOT' AND NOT EXISTS "
                                       "(SELECT 1 FROM C_MV_CPTE C WHERE C.TC = 'SCOT' AND C.IDCOMPROBANTE = "
                                       "C_MV_CPTEINSUMOS.IDCOMPROBANTE)")),
                  QStringList())
            << "article rows of no quote";
        // A quote may not be both cancelled and handed off. Its ID must be "0001", then a number
        // from 1 to 99999999, then "X" at position 13.
        EXPECT_EQ(filas(QStringLiteral("SELECT IDCOMPROBANTE FROM C_MV_CPTE WHERE TC = 'SCOT' AND (ANULADA = 1 AND "
                                       "FINALIZADO = 1 OR SUBSTR(IDCOMPROBANTE, 1, 4) <> '0001' OR "
                                       "SUBSTR(IDCOMPROBANTE, 13, 1) <> 'X' OR "
                                       "CAST(SUBSTR(IDCOMPROBANTE, 5, 8) AS INTEGER) NOT BETWEEN 1 AND 99999999)")),
                  QStringList())
            << "quotes outside their book, or cancelled and handed off";
        // The SCOT book was seeded at 1, so its counter may not fall below that.
        revisaLibro(QStringLiteral("SCOT"), QStringLiteral("C_MV_CPTE"), 1);
        revisaInsumos();
    }

    // Every input voucher belongs to one delivery note, under a number of
    // its book, and every delivery note stored has its input voucher.
    void revisaInsumos()
    {
        // No input voucher may gather stock rows from two delivery notes.
        EXPECT_EQ(filas(QStringLiteral("SELECT IDCOMPROBANTE FROM V_MV_STOCK WHERE TC = 'PE' GROUP BY IDCOMPROBANTE "
                                       "HAVING COUNT(DISTINCT IDCOMPROBANTE_ORIGEN) > 1")),
                  QStringList())
            << "input vouchers shared by two postings";
        // The GLOB matches any non-digit in the number part, which catches identifiers never
        // replaced by a book number.
        EXPECT_EQ(filas(QStringLiteral("SELECT DISTINCT IDCOMPROBANTE FROM V_MV_STOCK WHERE TC = 'PE' AND "
                                       "(SUBSTR(IDCOMPROBANTE, 1, 4) <> '0001' OR SUBSTR(IDCOMPROBANTE, 13, 1) <> 'X' "
                                       "OR SUBSTR(IDCOMPROBANTE, 5, 8) GLOB '*[^0-9]*')")),
                  QStringList())
            << "input vouchers left under a provisional identifier or outside their book";
        // Every stored delivery note must have a PE row that names it as its origin.
        EXPECT_EQ(filas(QStringLiteral("SELECT DISTINCT IDCOMPROBANTE FROM V_MV_STOCK R WHERE TC = 'RM' AND NOT EXISTS "
                                       "(SELECT 1 FROM V_MV_STOCK P WHERE P.TC = 'PE' AND P.TC_ORIGEN = 'RM' AND "
                                       "P.IDCOMPROBANTE_ORIGEN = R.IDCOMPROBANTE)")),
                  QStringList())
            << "delivery notes stored without their input voucher";
        // The PE book was seeded at 0, so any counter value from 0 up passes the lower bound.
        revisaLibro(QStringLiteral("PE"), QStringLiteral("V_MV_STOCK"), 0);
    }

    // The book's next number, at least its first, is past none of the
    // stored vouchers' by more than one.
    void revisaLibro(const QString& tc, const QString& tabla, long long primero)
    {
        // Returns a single row: the book's counter and the highest number stored under that type.
        // For example, a counter of 5 with 4 stored passes, while a counter of 6 fails.
        const QStringList libro = filas(QStringLiteral("SELECT X_ULTIMO_NRO, (SELECT MAX(CAST(SUBSTR(IDCOMPROBANTE, 5, 8) "
                                                       "AS INTEGER)) FROM ")
                                        + tabla + QStringLiteral(" WHERE TC = ?) FROM V_TA_CPTE WHERE CODIGO = ?"),
                                        {tc, tc});
        ASSERT_EQ(libro.size(), 1);
        const QStringList numeros = libro[0].split(QLatin1Char('|'));
        EXPECT_GE(numeros[0].toLongLong(), primero) << tc.toStdString();
        EXPECT_LE(numeros[0].toLongLong(), numeros[1].toLongLong() + 1)
            << tc.toStdString() << ": the book's counter past every stored voucher";
    }

    // What each station was told is what is stored: a quote under a
    // station's account is one it was told was stored (or might be), with
    // the lines it took; a cancel or hand-off stored was told so by someone.
    void revisaDichos(const std::vector<Bitacora>& bitacoras)
    {
        // Maps each stored quote ID to the account that stored it.
        QHash<QString, QString> cuentaDe;
        for (const QString& fila : filas(QStringLiteral("SELECT IDCOMPROBANTE, CUENTA FROM C_MV_CPTE WHERE TC = 'SCOT'")))
            cuentaDe.insert(fila.section(QLatin1Char('|'), 0, 0), fila.section(QLatin1Char('|'), 1, 1));
        QSet<QString> anuladasDichas;
        QSet<QString> finalizadasDichas;
        QSet<QString> posteosDichos;
        for (std::size_t e = 0; e < bitacoras.size(); ++e) {
            // Station e + 1 was started under the account E(e + 1), so account names line up with
            // the log order.
            const QString cuenta = QStringLiteral("E%1").arg(e + 1);
            // Keeps only the last save outcome for each quote, since a station may save the same
            // ID more than once.
            QHash<QString, QString> ultimoDicho;
            for (const Dicho& d : bitacoras[e].dichos) {
                SCOPED_TRACE((cuenta + QLatin1Char(' ') + d.accion + QLatin1Char(' ') + d.id + QLatin1Char(' ')
                              + d.resultado).toStdString());
                if (d.accion == QLatin1String("P")) {
                    revisaPosteo(d);
                    // An unknown posting counts as told, because it may have been stored.
                    if (d.resultado != QLatin1String("refused"))
                        posteosDichos.insert(d.id);
                } else if (d.accion == QLatin1String("S")) {
                    ultimoDicho.insert(d.id, d.resultado);
                    // A save told stored must sit under this station's account, and each line it
                    // took must point to that quote.
                    if (d.resultado == QLatin1String("stored")) {
                        EXPECT_EQ(cuentaDe.value(d.id), cuenta);
                        for (const QString& linea : d.lineas)
                            EXPECT_EQ(filas(QStringLiteral("SELECT SCOT FROM SOLICITUDCPRADET WHERE ID = ") + linea),
                                      QStringList{d.id});
                    }
                } else if (d.resultado != QLatin1String("refused")) {
                    (d.accion == QLatin1String("A") ? anuladasDichas : finalizadasDichas).insert(d.id);
                }
            }
            // Every quote stored under this account must last have been told stored or unknown. A
            // quote never told defaults to refused and fails the check.
            for (auto it = cuentaDe.constBegin(); it != cuentaDe.constEnd(); ++it) {
                if (it.value() == cuenta) {
                    EXPECT_NE(ultimoDicho.value(it.key(), QStringLiteral("refused")), QStringLiteral("refused"))
                        << cuenta.toStdString() << " was not told its quote " << it.key().toStdString() << " is stored";
                }
            }
        }
        for (const QString& id : filas(QStringLiteral("SELECT IDCOMPROBANTE FROM C_MV_CPTE WHERE ANULADA = 1")))
            EXPECT_TRUE(anuladasDichas.contains(id)) << id.toStdString() << " cancelled, told to none";
        for (const QString& id : filas(QStringLiteral("SELECT IDCOMPROBANTE FROM C_MV_CPTE WHERE FINALIZADO = 1")))
            EXPECT_TRUE(finalizadasDichas.contains(id)) << id.toStdString() << " handed off, told to none";
        for (const QString& id : filas(QStringLiteral("SELECT DISTINCT IDCOMPROBANTE FROM V_MV_STOCK WHERE TC = 'RM'")))
            EXPECT_TRUE(posteosDichos.contains(id)) << id.toStdString() << " posted, told to none";
        // Every cancel told stored or unknown must be stored as cancelled exactly once.
        for (const QString& id : anuladasDichas)
            EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM C_MV_CPTE WHERE ANULADA = 1 AND IDCOMPROBANTE = '")
                            + id + QLatin1Char('\'')),
                      QStringList{QStringLiteral("1")})
                << id.toStdString();
    }

    // A posting told stored holds its delivery note and its inputs; one
    // refused holds neither.
    void revisaPosteo(const Dicho& d)
    {
        // An unknown outcome allows either state, so nothing is checked.
        if (d.resultado == QLatin1String("unknown"))
            return;
        // Each subquery yields 1 or 0. "1|1" means both the delivery note and its input voucher
        // exist, and "0|0" means neither does.
        const QString esperado = d.resultado == QLatin1String("stored") ? QStringLiteral("1|1") : QStringLiteral("0|0");
        EXPECT_EQ(filas(QStringLiteral("SELECT (SELECT COUNT(*) > 0 FROM V_MV_STOCK WHERE TC = 'RM' AND "
                                       "IDCOMPROBANTE = ?), (SELECT COUNT(*) > 0 FROM V_MV_STOCK WHERE TC = 'PE' AND "
                                       "TC_ORIGEN = 'RM' AND IDCOMPROBANTE_ORIGEN = ?)"),
                        {d.id, d.id}),
                  QStringList{esperado})
            << "delivery note and input voucher stored";
    }

    // Supplies the folder, server and connection the stations and the checks share.
    testkit::TempDatabase db;
};

TEST_F(EstacionesEnParalelo, FourStationsForTwentySecondsLeaveTheDatabaseWholeAndToldAsStored)
{
    // Each check below reads the logs and the database only after all four stations have finished.
    const std::vector<Bitacora> bitacoras = corre(4, 20);
    long acciones = 0;
    long posteosGrabados = 0;
    for (const Bitacora& b : bitacoras) {
        acciones += long(b.dichos.size());
        posteosGrabados += std::count_if(b.dichos.begin(), b.dichos.end(), [](const Dicho& d) {
            return d.accion == QLatin1String("P") && d.resultado == QLatin1String("stored");
        });
    }
    // Requiring at least one action and one stored posting keeps the checks from passing with
    // nothing stored.
    EXPECT_GT(acciones, 0);
    EXPECT_GT(posteosGrabados, 0);
    revisaBase();
    revisaDichos(bitacoras);
}

// Not a check: the share of saves, of cancels and hand-offs, and of
// postings that a lock of another station refused, at 2, 4 and 8 stations
// on one SQLite file, each for 20 s.
// Run by hand: --gtest_also_run_disabled_tests --gtest_filter='*Shares*'
TEST_F(EstacionesEnParalelo, DISABLED_SharesRefusedByALock)
{
    // Gives a percentage, or 0 when the total is zero.
    const auto parte = [](long de, long total) { return total ? 100.0 * double(de) / double(total) : 0.0; };
    for (const int estaciones : {2, 4, 8}) {
        // Resets the data to its state after SetUp before each station count: no quotes or stock
        // rows, all lines back to state 1, SCOT at 1 and PE at 0.
        for (const char* borra : {"DELETE FROM C_MV_CPTE", "DELETE FROM C_MV_CPTEINSUMOS", "DELETE FROM V_MV_CPTEACCIONES",
                                  "DELETE FROM V_MV_STOCK", "UPDATE SOLICITUDCPRADET SET ESTADO = 1, SCOT = NULL",
                                  "UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 1 WHERE CODIGO = 'SCOT'",
                                  "UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 0 WHERE CODIGO = 'PE'"})
            cnn().Execute(QString::fromLatin1(borra));
        // Adds up each station's counts so that each station count prints one line of shares.
        CuentasEstacion total;
        for (const Bitacora& b : corre(estaciones, 20)) {
            total.grabaciones += b.grabaciones;
            total.grabacionesBloqueadas += b.grabacionesBloqueadas;
            total.otras += b.otras;
            total.otrasBloqueadas += b.otrasBloqueadas;
            total.posteos += b.posteos;
            total.posteosBloqueados += b.posteosBloqueados;
        }
        std::printf("%d stations: saves refused by a lock %ld of %ld (%.1f %%), cancels and hand-offs %ld of %ld "
                    "(%.1f %%), postings %ld of %ld (%.1f %%)\n",
                    estaciones, total.grabacionesBloqueadas, total.grabaciones,
                    parte(total.grabacionesBloqueadas, total.grabaciones), total.otrasBloqueadas, total.otras,
                    parte(total.otrasBloqueadas, total.otras), total.posteosBloqueados, total.posteos,
                    parte(total.posteosBloqueados, total.posteos));
        // Only the database's consistency is checked here; the logs feed the printed shares alone.
        revisaBase();
    }
}

} // namespace
