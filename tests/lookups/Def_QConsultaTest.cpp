#include "ConsultaFixture.h"

#include "lookups/Def_QConsulta.h"
#include "lookups/Lib_FrmCons3.h"
#include "platform/controls/RowListView.h"
#include "platform/win/ProgramFolder.h"

#include <QFile>

using namespace lookups;

namespace {

// The arguments of one call, as the caller passes them by reference.
struct Llamada {
    explicit Llamada(const QString& t, const QString& m = {}, const QString& d = {}, const QString& x = {},
                     bool l = true)
        : tabla(t), mostrar(m), devuelto(d), descripcion(x), libre(l)
    {
    }

    QString tabla;
    QString mostrar;
    QString devuelto;
    QString descripcion;
    bool libre = true;
    QString condicion;

    void consulta() { ConsultaPorTabla(tabla, mostrar, devuelto, descripcion, libre, condicion); }
};

// The list played: records its statement and return column, then chooses
// the row whose second column is `codigo`, or cancels when it is empty.
struct Lista {
    explicit Lista(const QString& c = {}) : codigo(c) {}

    QString codigo;
    QString sql;
    QString campoDevuelto;

    void operator()(Lib_FrmCons3& w)
    {
        sql = w.sql;
        campoDevuelto = w.CampoDevuelto;
        if (codigo.isEmpty())
            return w.CmdCancelar_Click();
        for (int r = 1; r <= w.ListView1->rows().rows(); ++r)
            if (w.TextoCelda(r, 2) == codigo)
                w.ListView1->setSelectedRow(r - 1);
        w.CmdAceptar_Click();
    }
};

class ConsultaPorTablaTest : public ConsultaTest {
protected:
    // Runs the call with the list played by `lista`; how many lists were shown.
    int consulta(Llamada& llamada, Lista& lista)
    {
        return juegaLista([&](Lib_FrmCons3& w) { lista(w); }, [&] { llamada.consulta(); });
    }
};

// Without the masks file and without the plain selection no list is shown,
// and the arguments come back with the columns the table code chose.
TEST_F(ConsultaPorTablaTest, ColumnsChosenByTheTableCode)
{
    const struct {
        const char* tabla;
        const char* queda; // Tabla afterwards
        const char* mostrar;
        const char* devuelto;
        const char* descripcion;
    } casos[] = {
        {"v_ta_origen", "v_ta_origen", "DESCRIPCION", "IDorigen", ""},
        {"V_TA_Cajas", "V_TA_Cajas", "DESCRIPCION", "IDCajas", ""},
        {"V_TA_Bancos", "V_TA_Bancos", "DESCRIPCION", "IDBanco", ""},
        {"V_TA_Tecnicos", "V_TA_Tecnicos", "NOMBRE", "IDTecnico", ""},
        {"v_ta_cpra_vta", "v_ta_cpra_vta", "DESCRIPCION", "IDCOND_CPRA_VTA", ""},
        {"P_TA_TITULOs", "P_TA_TITULOs", "Descripcion", "IDTITULO", ""},
        {"P_TA_Areas", "P_TA_Areas", "Descripcion", "IDAreas", ""},
        {"P_TA_Funciones", "P_TA_Funciones", "DESCRIPCION", "IDFunciones", ""},
        {"P_MA_Empresas", "P_MA_Empresas", "NombreEmpresa", "IDEmpresa", ""},
        {"ta_rubros", "ta_rubros", "DESCRIPCION", "IDrubro", ""},
        {"TA_TipoArticulo", "TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"TA_CPRA_VTA", "TA_CPRA_VTA", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"V_MA_ARTICULOS", "V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"MA_ARTICULOS", "MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"MA_VEHICULOS", "MA_VEHICULOS", "PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO", "PATENTE", "MODELO"},
        {"TA_COMPROBANTES", "VT_TA_Cpte", "Descripcion", "Codigo", ""},
        {"v_ta_cpte", "VT_TA_Cpte", "Descripcion", "Codigo", ""},
        {"TA_Cpte", "TA_Cpte", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"MA_CHOFERES", "MA_CHOFERES", "APELLIDO", "CODIGO", "NOMBRES"},
        {"MA_CONTACTOS", "MA_CONTACTOS", "Razon_Social", "Codigo", "Razon_Social"},
        {"ma_proveedores", "ma_proveedores", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_CLIENTES", "MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal"},
        {"MA_CUENTAS", "MA_CUENTAS", "Descripcion", "Codigo", "Descripcion"},
        {"TA_CCOSTO", "TA_CCOSTO", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"[MA_CAMPOS]", "[MA_CAMPOS]", "nombre", "Codigo", "nombre"},
        {"MV_PROYECTOS", "MV_PROYECTOS", "ASUNTO", "ID", "ASUNTO"},
        // Codes no rule knows keep the caller's columns.
        {"[MA_OTRA]", "[MA_OTRA]", "m", "d", "x"},
        {"MV_STOCK", "MV_STOCK", "m", "d", "x"},
        {"VT_CLIENTES", "VT_CLIENTES", "m", "d", "x"},
    };
    for (const auto& c : casos) {
        Llamada llamada{QString::fromLatin1(c.tabla), QStringLiteral("m"), QStringLiteral("d"), QStringLiteral("x"),
                        false};
        Lista lista;
        EXPECT_EQ(consulta(llamada, lista), 0) << c.tabla;
        EXPECT_EQ(llamada.tabla, QString::fromLatin1(c.queda)) << c.tabla;
        EXPECT_EQ(llamada.mostrar, QString::fromLatin1(c.mostrar)) << c.tabla;
        EXPECT_EQ(llamada.devuelto, QString::fromLatin1(c.devuelto)) << c.tabla;
        EXPECT_EQ(llamada.descripcion, QString::fromLatin1(c.descripcion)) << c.tabla;
    }
}

// The list window's statement ends in one blank more than it was given.

// Without the masks file the plain selection is shown; the chosen code comes
// back, a list closed without a choice gives "".
TEST_F(ConsultaPorTablaTest, PlainSelectionWithoutTheMasksFile)
{
    Llamada llamada{QStringLiteral("v_ta_origen")};
    Lista lista(QStringLiteral("BR"));
    EXPECT_EQ(consulta(llamada, lista), 1);
    EXPECT_EQ(lista.sql, QStringLiteral("select DESCRIPCION,IDorigen from v_ta_origen  "));
    EXPECT_EQ(lista.campoDevuelto, QStringLiteral("IDorigen"));
    EXPECT_EQ(llamada.devuelto, QStringLiteral("BR"));

    llamada = Llamada{QStringLiteral("v_ta_origen")};
    lista.codigo.clear();
    EXPECT_EQ(consulta(llamada, lista), 1);
    EXPECT_EQ(llamada.devuelto, QString());

    // No display column: every column is shown.
    llamada = Llamada{QStringLiteral("V_MV_STOCK"), QString(), QStringLiteral("IDARTICULO")};
    consulta(llamada, lista);
    EXPECT_EQ(lista.sql, QStringLiteral("select  * ,IDARTICULO from V_MV_STOCK  "));
    EXPECT_EQ(llamada.mostrar, QStringLiteral(" * "));
}

// With the masks file the lookup goes by table code: the table's mask when it
// has one, else the plain selection as the optional statement.
TEST_F(ConsultaPorTablaTest, ByTableCodeWithTheMasksFile)
{
    agregaMascara(QStringLiteral("V_TA_ORIGEN"), QStringLiteral("|DESCRIPCION|IDORIGEN|"));
    Llamada llamada{QStringLiteral("v_ta_origen")};
    llamada.condicion = QStringLiteral("IdOrigen <> 'CN'");
    Lista lista(QStringLiteral("DE"));
    EXPECT_EQ(consulta(llamada, lista), 1);
    EXPECT_EQ(lista.sql, QStringLiteral("SELECT TOP 1000 DESCRIPCION,IDORIGEN FROM V_TA_ORIGEN  with(nolock)  WHERE  "
                                        "(IdOrigen <> 'CN')  ORDER BY DESCRIPCION "));
    EXPECT_EQ(llamada.devuelto, QStringLiteral("DE"));
    EXPECT_EQ(llamada.condicion, QStringLiteral(" (IdOrigen <> 'CN') "));

    // A table without a mask of its own: the plain selection, as given.
    QFile::remove(rutaMascaras());
    agregaMascara(QStringLiteral("OTRA"), QStringLiteral("|A|B|"));
    llamada = Llamada{QStringLiteral("v_ta_origen")};
    EXPECT_EQ(consulta(llamada, lista), 1);
    EXPECT_EQ(lista.sql, QStringLiteral("select DESCRIPCION,IDorigen from v_ta_origen  "));
    EXPECT_EQ(llamada.devuelto, QStringLiteral("DE"));
}

// Clients and suppliers hand back their CODIGO through the masks; without
// the masks file the caller's return column is used.
TEST_F(ConsultaPorTablaTest, ClientsReturnTheirCodeOnlyThroughTheMasks)
{
    Lista lista;
    for (const bool mascaras : {true, false}) {
        if (mascaras)
            agregaMascara(QStringLiteral("OTRA"), QStringLiteral("|A|B|"));
        else
            QFile::remove(rutaMascaras());
        Llamada llamada{QStringLiteral("VT_CLIENTES"), QStringLiteral("RAZON_SOCIAL"), QStringLiteral("RAZON_SOCIAL")};
        EXPECT_EQ(consulta(llamada, lista), 1);
        EXPECT_EQ(lista.campoDevuelto, mascaras ? QStringLiteral("CODIGO") : QStringLiteral("RAZON_SOCIAL"));
    }
}

// The suite's programs that never read the masks take the plain selection,
// or show nothing when it is not allowed.
TEST_F(ConsultaPorTablaTest, ExcludedProgramsIgnoreTheMasksFile)
{
    agregaMascara(QStringLiteral("V_TA_ORIGEN"), QStringLiteral("|DESCRIPCION|IDORIGEN|"));
    Lista lista;
    for (const char* programa : {"avrelon", "Holvar", "PELM", "tqtrans"}) {
        win::setExecutableName(QString::fromLatin1(programa));
        const bool excluido = QString::fromLatin1(programa) != QLatin1String("avrelon");
        Llamada llamada{QStringLiteral("v_ta_origen")};
        EXPECT_EQ(consulta(llamada, lista), 1) << programa;
        EXPECT_EQ(lista.sql.startsWith(QLatin1String("select DESCRIPCION,IDorigen from")), excluido) << programa;

        llamada = Llamada{QStringLiteral("v_ta_origen")};
        llamada.libre = false;
        EXPECT_EQ(consulta(llamada, lista), excluido ? 0 : 1) << programa;
        EXPECT_EQ(llamada.devuelto, excluido ? QStringLiteral("IDorigen") : QString()) << programa;
    }
}

// A mask the service cannot use shows its notice and no list: nothing is
// chosen, whatever the lookup before it chose.
TEST_F(ConsultaPorTablaTest, AMaskThatCannotBeUsedChoosesNothing)
{
    Llamada llamada{QStringLiteral("v_ta_origen")};
    Lista lista(QStringLiteral("BR"));
    consulta(llamada, lista);
    ASSERT_EQ(llamada.devuelto, QStringLiteral("BR"));

    agregaMascara(QStringLiteral("V_TA_ORIGEN"), QStringLiteral("|DESCRIPCION|"));
    prompts.expect(QStringLiteral("Debe configurar la consulta para esta tabla"), ui::answer::vbOK);
    llamada = Llamada{QStringLiteral("v_ta_origen")};
    EXPECT_EQ(consulta(llamada, lista), 0);
    EXPECT_EQ(llamada.devuelto, QString());
}

} // namespace
