#include "lookups/AnchosConsulta.h"
#include "lookups/CreaMascarasDefault.h"
#include "lookups/Lib_ClsCons3.h"
#include "lookups/MascaraConsulta.h"

#include "platform/vb/Cp1252.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lookups;

namespace {

// A program folder of its own and a fresh lookup service.
class MaskFilesTest : public ::testing::Test {
protected:
    MaskFilesTest()
    {
        previo = win::programFolder();
        win::setProgramFolder(carpeta.path());
        resetConsulta();
    }
    ~MaskFilesTest() override
    {
        resetConsulta();
        win::setProgramFolder(previo);
    }

    QString ruta(const char* nombre) const { return carpeta.filePath(QString::fromLatin1(nombre)); }
    QByteArray bytes(const char* nombre) const
    {
        QFile f(ruta(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void escribe(const char* nombre, const QByteArray& contenido) const
    {
        QFile f(ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }

    QTemporaryDir carpeta;
    QString previo;
};

TEST_F(MaskFilesTest, DefaultMasksFileHasElevenFixedRecords)
{
    gConsulta().gRutaMascaraConsultas = ruta("consultas.tqf");
    CreaMascarasDefault();

    const QByteArray archivo = bytes("consultas.tqf");
    ASSERT_EQ(archivo.size(), 13222); // 11 x 1202
    const QByteArray primero = archivo.left(1202);
    EXPECT_EQ(primero.left(100), QByteArray("ARTICULOS").leftJustified(100, ' '));
    EXPECT_EQ(primero.mid(100, 100), QByteArray("V_MA_ARTICULOS").leftJustified(100, ' '));
    EXPECT_EQ(primero.mid(200, 500), QByteArray("|DESCRIPCION|IDARTICULO|").leftJustified(500, ' '));
    EXPECT_EQ(primero.mid(700, 500), QByteArray(500, ' '));
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ(archivo.mid(n * 1202 - 2, 2), QByteArray("\r\n")) << "record " << n;

    const auto mascaras = LeeMascaras(ruta("consultas.tqf"));
    ASSERT_EQ(mascaras.size(), 11u);
    const char* tablas[] = {"V_MA_ARTICULOS", "VT_CLIENTES", "VT_PROVEEDORES", "MA_CONTACTOS",
                            "V_TA_VENDEDORES", "V_TA_TECNICOS", "V_MA_MANTENIMIENTOS", "MA_CUENTAS",
                            "V_TA_Tareas", "V_TA_UnidadNegocio", "V_TA_DEPOSITO"};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(mascaras[i].tablaLimpia(), QString::fromLatin1(tablas[i]));
    EXPECT_EQ(mascaras[3].MascaraCampos.trimmed(),
              QStringLiteral("|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"));
    EXPECT_EQ(mascaras[9].MascaraTitulo.trimmed(), QStringLiteral("UnidadNegocio"));

    // A second call appends a second copy; the first copy still serves.
    CreaMascarasDefault();
    EXPECT_EQ(bytes("consultas.tqf").size(), 2 * 13222);
}

TEST_F(MaskFilesTest, RecordsAreFoundByCleanedTableInAnyCase)
{
    const QString archivo = ruta("consultas.tqf");
    MascaraConsulta m;
    m.MascaraTitulo = QStringLiteral("CLIENTES");
    m.MascaraTabla = QStringLiteral("VT_CLIENTES") + QChar(0) + QChar(0xFF);
    m.MascaraCampos = QStringLiteral("|RAZÓN|CODIGO|");
    m.MascaraCondicion = QStringLiteral("ACTIVO = 'SÍ'") + QChar(0xFF);
    AgregaMascara(archivo, m);
    m.MascaraTabla = QStringLiteral("vt_clientes");
    m.MascaraCampos = QStringLiteral("|SEGUNDO|");
    AgregaMascara(archivo, m);

    // Windows-1252, one byte per character.
    EXPECT_EQ(bytes("consultas.tqf").mid(200, 14), vb::toCp1252(QStringLiteral("|RAZÓN|CODIGO|")));

    MascaraConsulta hallada;
    ASSERT_TRUE(BuscaMascara(archivo, QStringLiteral(" Vt_Clientes "), hallada));
    EXPECT_EQ(hallada.MascaraCampos.trimmed(), QStringLiteral("|RAZÓN|CODIGO|")); // the first one serves
    EXPECT_EQ(hallada.condicionLimpia(), QStringLiteral("ACTIVO = 'SÍ'"));
    EXPECT_FALSE(BuscaMascara(archivo, QStringLiteral("MA_CUENTAS"), hallada));
    EXPECT_FALSE(BuscaMascara(ruta("otro.tqf"), QStringLiteral("VT_CLIENTES"), hallada));
}

TEST_F(MaskFilesTest, LongTextsAreCutAndAnIncompleteRecordIsOverwritten)
{
    escribe("consultas.tqf", QByteArray(1202 + 300, 'x'));
    MascaraConsulta m;
    m.MascaraTitulo = QString(150, QLatin1Char('T'));
    m.MascaraTabla = QStringLiteral("MA_CUENTAS");
    AgregaMascara(ruta("consultas.tqf"), m);

    const QByteArray archivo = bytes("consultas.tqf");
    ASSERT_EQ(archivo.size(), 2 * 1202);
    EXPECT_EQ(archivo.mid(1202, 100), QByteArray(100, 'T'));
    EXPECT_EQ(archivo.mid(1302, 10), QByteArray("MA_CUENTAS"));
}

TEST_F(MaskFilesTest, AMasksFileInOtherLetterCaseIsTheSameFile)
{
    gConsulta().gRutaMascaraConsultas = ruta("CONSULTAS.TQF");
    CreaMascarasDefault();
    PreparaConsultas(QStringLiteral("Provider=SQLOLEDB;"), carpeta.path() + QLatin1Char('/'));

    EXPECT_EQ(gConsulta().gConnString, QStringLiteral("Provider=SQLOLEDB;"));
    EXPECT_TRUE(gConsulta().gUsarMascarasConsultas);
    EXPECT_EQ(gConsulta().gRutaMascaraConsultas, ruta("consultas.tqf"));
    EXPECT_FALSE(QFile::exists(ruta("consultas.tqf")));           // not created a second time
    EXPECT_EQ(bytes("CONSULTAS.TQF").size(), 13222);
    EXPECT_EQ(LeeMascaras(ruta("consultas.tqf")).size(), 11u);
}

TEST_F(MaskFilesTest, PreparaConsultasCreatesTheDefaultsOnlyWhenMissing)
{
    const QString barra = carpeta.path() + QLatin1Char('/');
    PreparaConsultas(QStringLiteral("cs"), barra);
    EXPECT_EQ(bytes("consultas.tqf").size(), 13222);
    resetConsulta();
    PreparaConsultas(QStringLiteral("cs"), barra);
    EXPECT_EQ(bytes("consultas.tqf").size(), 13222);
}

TEST_F(MaskFilesTest, WidthFileRoundTrips)
{
    GrabaAnchosConsulta(QStringLiteral("VT_CLIENTES"), QStringLiteral("1529,188|1575,081|"));
    GrabaAnchosConsulta(QStringLiteral("MA_CUENTAS"), QStringLiteral("1000|2000|3000|"));
    EXPECT_EQ(bytes("CONSULTASLEN.TQF"),
              QByteArray("\"VT_CLIENTES\",\"1529,188|1575,081|\"\r\n\"MA_CUENTAS\",\"1000|2000|3000|\"\r\n"));

    // Saving a table again replaces its line, now last; the other stays.
    GrabaAnchosConsulta(QStringLiteral("vt_clientes"), QStringLiteral("900|"));
    const auto lineas = LeeAnchosConsulta();
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0].tabla, QStringLiteral("MA_CUENTAS"));
    EXPECT_EQ(lineas[0].anchos, QStringLiteral("1000|2000|3000|"));
    EXPECT_EQ(lineas[1].tabla, QStringLiteral("vt_clientes"));
    EXPECT_EQ(lineas[1].anchos, QStringLiteral("900|"));
    EXPECT_FALSE(QFile::exists(ruta("CONSULTASLEN.AUX")));
}

TEST_F(MaskFilesTest, WidthFileOfAnotherToolIsReadAndKept)
{
    // Unquoted fields and a lower-case file name, as another program may leave them.
    escribe("consultaslen.tqf", QByteArray("V_TA_DEPOSITO,500|600|\r\n\"MA_CUENTAS\",\"1|\"\r\n"));
    GrabaAnchosConsulta(QStringLiteral("MA_CUENTAS"), QStringLiteral("2|"));
    EXPECT_EQ(bytes("consultaslen.tqf"),
              QByteArray("\"V_TA_DEPOSITO\",\"500|600|\"\r\n\"MA_CUENTAS\",\"2|\"\r\n"));
    EXPECT_FALSE(QFile::exists(ruta("CONSULTASLEN.TQF")));
}

} // namespace
