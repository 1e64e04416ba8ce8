/*
 * Builds a demo folder. It writes the folder's settings file, makes the folder the program folder,
 * creates the two databases from their schemas and fills them. fillDemoData runs the fill steps in
 * a fixed order inside one transaction on the main database. All steps share one Demo, holding the
 * connection, the scale, a single seeded Rng, and the providers and articles that later steps
 * refer to. Because the steps draw from the same Rng, each step's rows depend on the draws of the
 * steps before it; reordering steps or adding a draw changes all later data.
 */
#include "data/DemoData.h"

#include "data/BulkInsert.h"
#include "data/DatabaseBuilder.h"
#include "data/DemoCatalog.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/VbError.h"
#include "platform/win/ProgramFolder.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace data {

using demo::Article;
using demo::Provider;
using demo::Rng;
using demo::fixedCode;

namespace {

// Every random value of the demo comes from one Rng started with this seed, so the same seed and
// draw order give the same database.
constexpr std::uint32_t kSeed = 20241213;
// The other demo dates are offsets from this day: sales at 40 and 44 days, quotes at 60 to 66, the
// order at 67 and the purchase invoice at 70.
const QDate kFirstDay(2024, 10, 1);         // the demo's requests span 75 days from here
// The year of the accounting entries: fillEntries spreads them over days drawn from its first day
// onward.
constexpr int kPeriodo = 2024;

// The text form "yyyy-MM-dd HH:mm:00", with hour and minute zero-padded and midnight by default;
// hour 9 and minute 5 give "... 09:05:00".
QString stamp(const QDate& day, int hour = 0, int minute = 0)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(" %1:%2:00").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

// Branch "0001", number in 8 digits, letter "X": the voucher identity layout.
QString identity(int number)
{
    // identity(1) gives "0001" + "00000001" + "X", 13 characters; requests, quotes and the order
    // all use this layout.
    return QStringLiteral("0001%1X").arg(number, 8, 10, QLatin1Char('0'));
}

struct User {
    QString nombre;
    // 1 marks the administrator, and only the first user has it.
    int administrador;
    QString unegocio;
    // Empty sucot and letot are written as NULL through textOrNull.
    QString sucot;
    QString letot;
};

const QVector<User>& users()
{
    // Index 0 is the buyer account that gets the purchasing tasks. fillRequests draws users from
    // index 1 on, and fillQuotes uses indexes 2 to 4.
    static const QVector<User> list = {
        {"compras", 1, fixedCode(1), {}, {}},   {"agarcia", 0, fixedCode(1), "0001", "B"},
        {"bmartinez", 0, fixedCode(1), {}, {}}, {"cfernandez", 0, fixedCode(2), {}, {}},
        {"dlopez", 0, fixedCode(2), {}, {}},    {"egomez", 0, fixedCode(1), {}, {}},
        {"fromero", 0, fixedCode(2), {}, {}},   {"gsosa", 0, fixedCode(1), {}, {}},
    };
    return list;
}

QVariant textOrNull(const QString& text)
{
    // Empty text becomes a null QVariant, so the column receives NULL instead of an empty string.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Everything the fill steps share.
struct Demo {
    // Only the connection and the scale are held by reference, so both must outlive the Demo; rng
    // starts from kSeed when the Demo is built.
    Demo(ado::Connection& connection, const DemoScale& demoScale) : c(connection), scale(demoScale) {}
    ado::Connection& c;
    const DemoScale& scale;
    Rng rng{kSeed};
    // Set by fillAccounts and fillArticles; every later step that names a provider or an article
    // reads these vectors.
    QVector<Provider> providers;
    QVector<Article> articles;
    // The last request number handed out. fillRequests and then fillQuotes both advance it, so the
    // quotes' requests continue the same numbering.
    int lastRequest = 0;
};

void fillSettings(Demo& d)
{
    struct Setting {
        const char* clave;
        const char* valor;
        const char* grupo;
    };
    // DepositoDefault holds the padded form that fixedCode(1) gives, so it equals the deposit code
    // "   1" that fillCodeTables inserts.
    static const Setting settings[] = {
        {"NOMBRE", "Industrias Quelmar S.A.", "GENERAL"},
        {"THEME", "1", "GENERAL"},
        {"PERIODO", "2024", "CONTABILIDAD"},
        {"CONDIVAEMPRESA", "1", "GENERAL"},
        {"CONDIVA", "1", "GENERAL"},
        {"CantidadDecimales", "2", "GENERAL"},
        {"CantidadDecimalesVentas", "2", "VENTAS"},
        {"CFondo", "12648447", "GENERAL"},
        {"CLetra", "0", "GENERAL"},
        {"MostrarStockenConsultas", "SI", "STOCK"},
        {"Stk_Nivel1", "32768", "STOCK"},      // stock and no reorder point: green
        {"Stk_Nivel2", "8388608", "STOCK"},    // above its reorder point: navy
        {"Stk_Nivel3", "33023", "STOCK"},      // below it: orange
        {"Stk_Nivel4", "255", "STOCK"},        // none, or at the point: red
        {"TituloClientes", "Clientes", "GENERAL"},
        {"TituloProveedores", "Proveedores", "GENERAL"},
        {"EXIGECLAVECONSULTALIKEARTICULOS", "NO", "STOCK"},
        {"UsaConsultaLike", "SI", "GENERAL"},
        {"ConsultaPorCodigo", "NO", "GENERAL"},
        {"SS_CONFIDENCIALIDAD", "NO", "GENERAL"},
        {"SS_BloqueoActivo", "NO", "GENERAL"},
        {"UsaMultilesMonedas", "NO", "GENERAL"},
        {"UsaFacturaProforma", "NO", "VENTAS"},
        {"USACCOSTO", "SI", "COMPRAS"},
        {"USA_STK_STOCK_UDKG", "NO", "STOCK"},
        {"UNIDADDEMEDIDA_M3", "M3", "STOCK"},
        {"UNIDADDEMEDIDA_BL", "BL", "STOCK"},
        {"UNIDADDEMEDIDA_KG", "KG", "STOCK"},
        {"RazonSocialPorUneg", "NO", "GENERAL"},
        {"VALIDACODIGOBARRA", "NO", "STOCK"},
        {"ModuloOrdenDeTrabajo", "NO", "GENERAL"},
        {"V_ModificaCPrecio", "NO", "VENTAS"},
        {"C_ModificaCPrecio", "NO", "COMPRAS"},
        {"MADERERA", "NO", "GENERAL"},
        {"PideClave_StockNeg", "NO", "STOCK"},
        {"PideClave_MarkUpBase", "NO", "VENTAS"},
        {"PideClave_LimiteCredito", "NO", "VENTAS"},
        {"UTILIZARFECHADIA", "NO", "GENERAL"},
        {"AsignacionAutomaticaDeLoteING", "NO", "STOCK"},
        {"AsignacionAutomaticaDeLoteINGOP", "NO", "STOCK"},
        {"DepositoDefault", "   1", "STOCK"},
        {"MotivoStockDefault", "9", "STOCK"},
        {"MotivoStockRemito", "1", "STOCK"},
        {"MotivoStockRecepcionOC", "2", "STOCK"},
        {"MotivoStockComodato", "3", "STOCK"},
        {"MotivoStockTransferencias", "4", "STOCK"},
        {"AsientosXStock", "SI", "CONTABILIDAD"},
        {"IR_Oblig", "NO", "STOCK"},
        {"Top_Default", "1000", "GENERAL"},
        {"MaxDto", "0", "VENTAS"},
        {"MaxDtoProforma", "0", "VENTAS"},
    };
    // Four columns give 25 rows per statement, so the 51 settings go out as statements of 25, 25
    // and 1 rows, the last one from finish().
    BulkInsert rows(d.c, QStringLiteral("TA_CONFIGURACION"), {"CLAVE", "VALOR", "VALORAUX", "GRUPO"});
    for (const Setting& s : settings)
        rows.add({QString::fromUtf8(s.clave), QString::fromUtf8(s.valor), QString(), QString::fromUtf8(s.grupo)});
    rows.finish();
}

void fillUsers(Demo& d)
{
    BulkInsert rows(d.c, QStringLiteral("TA_USUARIOS"), {"NOMBRE", "ADMINISTRADOR", "UNEGOCIO", "SUCOT", "LETOT"});
    for (const User& u : users())
        rows.add({u.nombre, u.administrador, u.unegocio, textOrNull(u.sucot), textOrNull(u.letot)});
    rows.finish();

    BulkInsert menu(d.c, QStringLiteral("TA_MENU"), {"CLAVE", "PROCESO", "NOMBRE"});
    menu.add({"COMP01", "AVRELON.EXE", QStringLiteral("Administración de Solicitudes de Compra")});
    menu.add({"COMP02", "DORVANEL.EXE", QStringLiteral("Comprobantes de Compra")});
    menu.add({"COMP03", "SOLICITA.EXE", QStringLiteral("Carga de Solicitudes de Compra")});
    menu.finish();

    BulkInsert tasks(d.c, QStringLiteral("TA_TAREAS"), {"USUARIO", "TAREA"});
    tasks.add({"compras", "COMP01"});
    tasks.add({"compras", "COMP02"});
    // The buyer account gets COMP01 and COMP02 only; every other user gets COMP03 only.
    for (const User& u : users().mid(1))
        tasks.add({u.nombre, "COMP03"});
    tasks.finish();
}

void fillCodeTables(Demo& d)
{
    static const char* centres[] = {"Administración", "Compras",  "Producción", "Mantenimiento",
                                    "Depósito",       "Ventas",   "Logística",  "Sistemas",
                                    "Calidad",        "Recursos Humanos", "Obras", "Seguridad e Higiene"};
    BulkInsert cc(d.c, QStringLiteral("TA_CCOSTO"), {"CODIGO", "DESCRIPCION"});
    // centres has 12 names, so demo::kCostCentres must not exceed 12. The codes are fixedCode(i +
    // 1), which fillQuotes refers to for cost centres 2, 3 and 4.
    for (int i = 0; i < demo::kCostCentres; ++i)
        cc.add({fixedCode(i + 1), QString::fromUtf8(centres[i])});
    cc.finish();

    BulkInsert units(d.c, QStringLiteral("V_TA_UNIDADNEGOCIO"), {"CODIGO", "DESCRIPCION"});
    units.add({fixedCode(1), QStringLiteral("Planta Central")});
    units.add({fixedCode(2), QStringLiteral("Sucursal Norte")});
    units.finish();

    BulkInsert deposits(d.c, QStringLiteral("V_TA_DEPOSITO"), {"IDDEPOSITO", "DESCRIPCION", "UNIDADNEGOCIO"});
    deposits.add({fixedCode(1), QStringLiteral("Depósito Central"), fixedCode(1)});
    deposits.add({fixedCode(2), QStringLiteral("Depósito Norte"), fixedCode(2)});
    deposits.finish();

    BulkInsert tasks(d.c, QStringLiteral("V_TA_TAREAS"), {"IDTAREA", "DESCRIPCION"});
    tasks.add({fixedCode(1), QStringLiteral("Instalación")});
    tasks.add({fixedCode(2), QStringLiteral("Reparación")});
    tasks.finish();

    BulkInsert jobs(d.c, QStringLiteral("V_MA_MANTENIMIENTOS"), {"CODIGO", "DESCRIPCION"});
    jobs.add({QStringLiteral("MNT001"), QStringLiteral("Service de autoelevador")});
    jobs.add({QStringLiteral("MNT002"), QStringLiteral("Revisión de tablero eléctrico")});
    jobs.finish();

    // Two inserts are open at once and buffer separately. The 8 rubros and 24 types each fit one
    // statement, which is written by finish().
    BulkInsert rubros(d.c, QStringLiteral("V_TA_RUBROS"), {"IDRUBRO", "DESCRIPCION"});
    BulkInsert types(d.c, QStringLiteral("V_TA_TIPOARTICULO"), {"IDTIPO", "DESCRIPCION"});
    for (int r = 0; r < demo::rubros().size(); ++r) {
        const demo::Rubro& rubro = demo::rubros()[r];
        rubros.add({rubro.id, rubro.descripcion});
        for (int b = 0; b < rubro.brands.size(); ++b)
            types.add({demo::tipoCode(r, b), rubro.brands[b]});
    }
    rubros.finish();
    types.finish();
}

void fillAccounts(Demo& d)
{
    // Providers must exist before fillArticles, which assigns them to articles, and before the
    // later steps that use d.providers.
    d.providers = demo::makeProviders(d.scale.providers);
    BulkInsert accounts(d.c, QStringLiteral("MA_CUENTAS"),
                        {"CODIGO", "CODIGOOPCIONAL", "DESCRIPCION", "TITULO", "TIPOVISTA"});
    // TITULO 1 marks the heading account "1"; the others are entry accounts.
    accounts.add({"1", QVariant(), QStringLiteral("ACTIVO"), 1, "CO"});
    accounts.add({"1.1.01.001", QVariant(), QStringLiteral("Caja"), 0, "CO"});
    accounts.add({"1.1.02.001", QVariant(), QStringLiteral("Banco Cuenta Corriente"), 0, "CO"});
    accounts.add({"5.1.01.001", QVariant(), QStringLiteral("Compras de Insumos"), 0, "CO"});
    for (int i = 1; i <= 5; ++i)
        accounts.add({QStringLiteral("CL%1").arg(i, 4, 10, QLatin1Char('0')), QVariant(),
                      QStringLiteral("Cliente de Mostrador %1").arg(i), 0, "CL"});
    BulkInsert providers(d.c, QStringLiteral("VT_PROVEEDORES"),
                         {"CODIGO", "RAZON_SOCIAL", "CUIT", "DOMICILIO", "LOCALIDAD", "TELEFONO", "DADA_DE_BAJA"});
    for (const Provider& p : d.providers) {
        // Each provider also becomes an account of type "PR", with its CUIT as the optional code.
        // Both inserts are filled in the same loop and flushed separately.
        accounts.add({p.codigo, p.cuit, p.razonSocial, 0, "PR"});
        providers.add({p.codigo, p.razonSocial, p.cuit, p.domicilio, p.localidad, p.telefono, 0});
    }
    accounts.finish();
    providers.finish();
}

void fillArticles(Demo& d)
{
    // The catalog consumes draws from d.rng, so everything drawn afterwards depends on the scale's
    // article count.
    d.articles = demo::makeArticles(d.scale.articles, d.providers, d.rng);
    BulkInsert rows(d.c, QStringLiteral("V_MA_ARTICULOS"),
                    {"IDARTICULO", "DESCRIPCION", "CODIGOBARRA", "IDTIPO", "IDRUBRO", "IDUNIDAD", "PRESENTACION",
                     "CUENTAPROVEEDOR", "CODIGOARTPROVEEDOR", "PRECIO", "SUSPENDIDO", "PUNTOPEDIDO", "STOCK"});
    // Stock and reorder points follow the article's position, not the
    // random sequence, so the rows after them stay as they were.
    for (int i = 0; i < d.articles.size(); ++i) {
        const Article& a = d.articles[i];
        // Every third article (i % 3 == 0) has no reorder point; the others get 10, 20, 30 or 40
        // from i % 4, so i = 1 gives 20.
        const int puntoPedido = i % 3 == 0 ? 0 : 10 * (1 + i % 4);
        // The stock is between 0 and 60, minus 5 on every eleventh article. i = 0 gives −5, and i
        // = 11 gives 407 % 61 − 5 = 36.
        const int stock = (i * 37) % 61 - (i % 11 == 0 ? 5 : 0);
        // The members of a braced list are evaluated left to right, so the chance(2) draw for
        // SUSPENDIDO comes after every catalog draw, one per row.
        rows.add({a.id, a.descripcion, a.codigoBarra, a.tipo, a.rubro, a.unidad, a.presentacion,
                  textOrNull(a.proveedor), textOrNull(a.codigoProveedor), a.precio, d.rng.chance(2) ? 1 : 0,
                  puntoPedido, stock});
    }
    rows.finish();
}

double quantityFor(Rng& rng, const QString& unit)
{
    static const QStringList measured = {"KG", "LT", "MT", "M2"};
    // Measured units draw 1 to 100 and then a 25% chance of an extra half unit; the others draw a
    // whole 1 to 50 with no second draw.
    if (measured.contains(unit))
        return rng.between(1, 100) + (rng.chance(25) ? 0.5 : 0.0);
    return rng.between(1, 50);
}

// Clients, recipients, sellers, article families and storage positions
// that the lookups list.
void fillLookupMasters(Demo& d)
{
    BulkInsert clients(d.c, QStringLiteral("VT_CLIENTES"),
                       {"CODIGO", "RAZON_SOCIAL", "CONTACTO", "NUMERO_DOCUMENTO", "DOMICILIO", "DADA_DE_BAJA"});
    clients.add({QStringLiteral("CL0001"), QStringLiteral("Frigorífico Las Heras S.A."), QStringLiteral("Marta Quiroga"),
                 QStringLiteral("30712345674"), QStringLiteral("Ruta 40 km 12"), 0});
    clients.add({QStringLiteral("CL0002"), QStringLiteral("Distribuidora O'Higgins"), QStringLiteral("Pablo Ferreyra"),
                 QStringLiteral("30698765432"), QStringLiteral("O'Higgins 2250"), 0});
    clients.add({QStringLiteral("CL0003"), QStringLiteral("Almacén Don Tito"), QStringLiteral("Tito Benítez"),
                 QStringLiteral("20234567891"), QStringLiteral("San Martín 45"), 1});
    clients.finish();
    BulkInsert recipients(d.c, QStringLiteral("MA_DESTINATARIOS"),
                          {"CLIENTE", "CODIGO", "SUCURSAL", "NOMBRE", "DOMICILIO"});
    recipients.add({QStringLiteral("0001"), QStringLiteral("DEPOSITOLASHERAS"), QStringLiteral("000001"),
                    QStringLiteral("Depósito Las Heras"), QStringLiteral("Ruta 40 km 12")});
    recipients.add({QStringLiteral("0002"), QStringLiteral("LOCALCENTRO"), QStringLiteral("000002"),
                    QStringLiteral("Local Centro"), QStringLiteral("O'Higgins 2250")});
    recipients.finish();
    BulkInsert sellers(d.c, QStringLiteral("V_TA_VENDEDORES"), {"IDVENDEDOR", "NOMBRE"});
    sellers.add({QStringLiteral("   1"), QStringLiteral("Julián Sosa")});
    sellers.add({QStringLiteral("   2"), QStringLiteral("Carla Medina")});
    sellers.finish();
    BulkInsert technicians(d.c, QStringLiteral("V_TA_TECNICOS"), {"IDTECNICO", "NOMBRE"});
    technicians.add({QStringLiteral("   1"), QStringLiteral("Ramiro Quiroga")});
    technicians.add({QStringLiteral("   2"), QStringLiteral("Lucía Ferreyra")});
    technicians.finish();
    BulkInsert contacts(d.c, QStringLiteral("MA_CONTACTOS"),
                        {"IDCONTACTO", "NOMBRE_Y_APELLIDO", "DOMICILIO", "LOCALIDAD", "TELEFONO"});
    contacts.add({QStringLiteral("C0001"), QStringLiteral("Marta Ibáñez"), QStringLiteral("Belgrano 310"),
                  QStringLiteral("Mendoza"), QStringLiteral("261 429-1100")});
    contacts.add({QStringLiteral("C0002"), QStringLiteral("Oscar Vélez"), QStringLiteral("Av. Colón 1450"),
                  QStringLiteral("Córdoba"), QStringLiteral("351 422-7788")});
    contacts.finish();
    BulkInsert families(d.c, QStringLiteral("V_TA_FAMILIAS"), {"IDFAMILIA", "DESCRIPCION"});
    static const char* const familias[][2] = {
        {"01", "Ferretería"},         {"0101", "Tornillería"},   {"0102", "Herramientas de mano"},
        {"02", "Eléctricos"},         {"0201", "Cables"},        {"0202", "Iluminación"},
        {"03", "Insumos de oficina"}, {"0301", "Papelería"},
    };
    for (const auto& f : familias)
        families.add({QString::fromUtf8(f[0]), QString::fromUtf8(f[1])});
    families.finish();
    BulkInsert positions(d.c, QStringLiteral("MA_POSICIONES"), {"IDPOSICION", "DESCRIPCION", "IDDEPOSITO", "ORDENINGRESO"});
    // The positions belong to deposit "   1". ORDENINGRESO orders them 1A01, then 1A, then 1B.
    positions.add({QStringLiteral("   1A"), QStringLiteral("Depósito Central, pasillo A"), QStringLiteral("   1"), 2});
    positions.add({QStringLiteral("   1A01"), QStringLiteral("Pasillo A, estante 1"), QStringLiteral("   1"), 1});
    positions.add({QStringLiteral("   1B"), QStringLiteral("Depósito Central, pasillo B"), QStringLiteral("   1"), 3});
    positions.finish();
}

// Stock by lot of the first article, by serial of the second, and by
// position and lot of the third, in the default deposit.
void fillLotsAndPositions(Demo& d)
{
    const QString deposito = QStringLiteral("   1");
    BulkInsert lots(d.c, QStringLiteral("STK_SERIES_Y_LOTES"),
                    {"IDARTICULO", "IDDEPOSITO", "NROLOTE", "NROSERIE", "CANTIDAD"});
    // Article 0 always exists because fillDemoData demands at least one article; it gets lots
    // L24-001 to L24-003 with 12, 30 and 8 units.
    const int porLote[] = {12, 30, 8};
    for (int i = 0; i < 3; ++i)
        lots.add({d.articles[0].id, deposito, QStringLiteral("L24-%1").arg(i + 1, 3, 10, QLatin1Char('0')), QVariant(),
                  porLote[i]});
    // Six serials, SN-4401 to SN-4406 with one unit each, are added only when a second article
    // exists.
    for (int i = 1; i <= 6 && d.articles.size() > 1; ++i)
        lots.add({d.articles[1].id, deposito, QVariant(), QStringLiteral("SN-%1").arg(4400 + i), 1});
    lots.finish();
    // Positions are given only when a third article exists; otherwise the step ends after the
    // lots.
    if (d.articles.size() < 3)
        return;
    const Article& a = d.articles[2];
    BulkInsert balances(d.c, QStringLiteral("AC_SALDOSLAYOUT"),
                        {"IDDEPOSITO", "IDARTICULO", "IDPOSICION", "NROLOTE", "IDUNIDADBASE", "SALDO"});
    balances.add({deposito, a.id, QStringLiteral("   1A01"), QStringLiteral("L24-001"), a.unidad, 10});
    balances.add({deposito, a.id, QStringLiteral("   1A"), QStringLiteral("L24-001"), a.unidad, 6});
    balances.add({deposito, a.id, QStringLiteral("   1A"), QStringLiteral("L24-002"), a.unidad, 15});
    balances.add({deposito, a.id, QStringLiteral("   1B"), QStringLiteral("L24-002"), a.unidad, 4});
    // This balance has neither a position nor a lot. The five balances of the article add up to
    // 40.
    balances.add({deposito, a.id, QVariant(), QVariant(), a.unidad, 5});
    balances.finish();
}

// Pending request lines: several users, both business units, popular
// articles asked for again and again, a few requests that already have a
// purchase-order date and a few lines whose article was never registered.
void fillRequests(Demo& d)
{
    static const QStringList comments = {
        "Reposición de stock mensual", "Urgente: parada de línea 2", "Para mantenimiento preventivo",
        "Obra Planta Norte", "Pedido de oficina", "Reposición depósito central",
        "Según presupuesto adjunto", "Para el turno noche", "Auditoría de seguridad",
        "Ampliación de oficinas", "", "Consultar con el proveedor sugerido"};
    BulkInsert heads(d.c, QStringLiteral("SOLICITUDCPRA"),
                     {"NROSOLICITUD", "FECHACARGA", "FECHACOMPROMETIDO", "USUARIO", "COMENTARIO", "FECHAORDENCPRA",
                      "PROVEEDORSUG", "UNEGOCIO"});
    BulkInsert lines(d.c, QStringLiteral("SOLICITUDCPRADET"),
                     {"NROSOLICITUD", "USUARIO", "IDARTICULO", "DESCRIPCION", "CANTIDAD", "UNIMED", "ESTADO"});
    // The first 200 articles, or all of them when there are fewer, are the popular ones that 70%
    // of the lines pick.
    const int popular = std::min<int>(200, int(d.articles.size()));
    int written = 0;
    // Requests are added until exactly pendingRequestLines lines exist; the last request is cut
    // short by the remaining count.
    while (written < d.scale.pendingRequestLines) {
        const QString number = identity(++d.lastRequest);
        const User& user = users()[1 + d.rng.below(int(users().size()) - 1)];
        const int count = std::min(d.rng.between(1, 7), d.scale.pendingRequestLines - written);
        QString suggested;
        for (int i = 0; i < count; ++i, ++written) {
            if (written % 250 == 17) {
                lines.add({number, user.nombre, "REP-BOMBA-01",
                           QStringLiteral("REPUESTO BOMBA CENTRÍFUGA (SIN ALTA)"), 1, "UN", 1});
                continue;
            }
            const Article& a = d.articles[d.rng.chance(70) ? d.rng.below(popular) : d.rng.below(int(d.articles.size()))];
            // The suggested provider is that of the request's first real line. It stays empty when
            // that article has none, or when every line was unregistered.
            if (suggested.isEmpty())
                suggested = a.proveedor;
            lines.add({number, user.nombre, a.id, a.descripcion, quantityFor(d.rng, a.unidad), a.unidad, 1});
        }
        // Numbers follow the entry dates, a few requests a day.
        const int day = std::min(74, d.lastRequest * 4 * 75 / std::max(4, d.scale.pendingRequestLines));
        const QDate loaded = kFirstDay.addDays(day);
        // About 5% of requests get a purchase-order date three days after loading, at 10:00.
        const QVariant ordered = d.rng.chance(5) ? QVariant(stamp(loaded.addDays(3), 10)) : QVariant();
        // The list is evaluated left to right, so the draws for load time, commitment (5 to 30
        // days later), comment and suggestion happen in the written order. A head is added after
        // its lines.
        heads.add({number, stamp(loaded, d.rng.between(8, 17), d.rng.below(60)),
                   stamp(loaded.addDays(d.rng.between(5, 30))), user.nombre, comments[d.rng.below(int(comments.size()))],
                   ordered, d.rng.chance(60) ? textOrNull(suggested) : QVariant(), user.unegocio});
    }
    heads.finish();
    lines.finish();
}

// Three saved quote requests of provider PR0001 (pending, cancelled,
// finished), the purchase order made from the finished one, the request
// lines they took and their action-log rows.
void fillQuotes(Demo& d)
{
    // This is the provider with account "PR0001", which exists because fillDemoData demands at
    // least one provider.
    const Provider& provider = d.providers.first();
    QVector<const Article*> bought;
    for (const Article& a : d.articles)
        if (a.proveedor == provider.codigo)
            bought.append(&a);
    // When no article names this provider, the quotes fall back to the first article.
    if (bought.isEmpty())
        bought.append(&d.articles.first());

    BulkInsert vouchers(d.c, QStringLiteral("C_MV_CPTE"),
                        {"TC", "IDCOMPROBANTE", "SUCURSAL", "NUMERO", "LETRA", "CUENTA", "NOMBRE", "FECHA", "CCOSTO",
                         "ANULADA", "FINALIZADO"});
    BulkInsert items(d.c, QStringLiteral("C_MV_CPTEINSUMOS"),
                     {"TC", "IDCOMPROBANTE", "CUENTA", "IDARTICULO", "DESCRIPCION", "CANTIDAD"});
    BulkInsert actions(d.c, QStringLiteral("V_MV_CPTEACCIONES"),
                       {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_ACCION", "FECHAHORA", "USUARIO", "PC",
                        "SYSTEMUSER", "NUMEROASIENTO"});
    BulkInsert heads(d.c, QStringLiteral("SOLICITUDCPRA"),
                     {"NROSOLICITUD", "FECHACARGA", "FECHACOMPROMETIDO", "USUARIO", "COMENTARIO", "UNEGOCIO"});
    BulkInsert lines(d.c, QStringLiteral("SOLICITUDCPRADET"),
                     {"NROSOLICITUD", "USUARIO", "IDARTICULO", "DESCRIPCION", "CANTIDAD", "UNIMED", "ESTADO", "SCOT"});

    struct Quote {
        int anulada;
        int finalizado;
        int costCentre;
    };
    // The quotes are, in order, pending, cancelled and finished, with cost centres 2, 4 and 3.
    const Quote quotes[] = {{0, 0, 2}, {1, 0, 4}, {0, 1, 3}};
    for (int q = 0; q < 3; ++q) {
        // The quotes take ids identity(1) to identity(3) and fall on days 60, 63 and 66.
        const QString id = identity(q + 1);
        const QDate day = kFirstDay.addDays(60 + 3 * q);
        vouchers.add({"SCOT", id, QVariant(), QVariant(), QVariant(), provider.codigo, provider.razonSocial,
                      stamp(day), fixedCode(quotes[q].costCentre), quotes[q].anulada, quotes[q].finalizado});
        actions.add({"SCOT", id, 0, "A", stamp(day, 11, 5 + q), "compras", "PUESTO-COMPRAS", "avrelon", 0});
        // Each quote has its own request, numbered after the last request of fillRequests, loaded
        // a week before the quote by users 2, 3 and 4.
        const QString request = identity(++d.lastRequest);
        heads.add({request, stamp(day.addDays(-7), 9), stamp(day.addDays(14)), users()[2 + q].nombre,
                   QStringLiteral("Reposición de stock mensual"), users()[2 + q].unegocio});
        for (int i = 0; i < demo::kSavedQuoteLines; ++i) {
            // Articles are taken cyclically from bought, starting at q × kSavedQuoteLines, with
            // quantities 10, 20, 30 and so on.
            const Article& a = *bought[(q * demo::kSavedQuoteLines + i) % bought.size()];
            const double quantity = 10 * (i + 1);
            items.add({"SCOT", id, provider.codigo, a.id, a.descripcion.left(99), quantity});
            // These request lines carry ESTADO 0 and the quote's id in SCOT, unlike the ESTADO 1
            // lines of fillRequests, which have no SCOT.
            lines.add({request, users()[2 + q].nombre, a.id, a.descripcion, quantity, a.unidad, 0, id});
            // Only the finished quote's lines are copied into the order identity(1).
            if (q == 2)
                items.add({"OC", identity(1), provider.codigo, a.id, a.descripcion.left(99), quantity});
        }
    }
    const QDate ordered = kFirstDay.addDays(67);
    // The order's branch, number and letter are the three parts of identity(1).
    vouchers.add({"OC", identity(1), "0001", "00000001", "X", provider.codigo, provider.razonSocial, stamp(ordered),
                  fixedCode(3), 0, 0});
    actions.add({"OC", identity(1), 0, "A", stamp(ordered, 15, 30), "compras", "PUESTO-COMPRAS", "dorvanel", 0});
    // All five inserts are flushed together once every quote has been written.
    for (BulkInsert* b : {&vouchers, &items, &actions, &heads, &lines})
        b->finish();
}

struct LetterRange {
    // LetterRange is one letter of a receipt book with its four numbering values.
    char letter;
    int branch;
    int last;
    int next;
};

void addReceiptBook(Demo& d, const QString& code, const QString& description, const QString& system,
                    bool external, const QVector<LetterRange>& letters)
{
    // LETRAS, at index 4, is filled only after the loop, once every letter is known.
    QStringList columns = {"CODIGO", "TALONARIO", "DESCRIPCION", "SISTEMA", "LETRAS", "EXTERNO", "MODIFICANUMERACION"};
    QString letterText;
    QVariantList values = {code, 1, description, system, QVariant(), external ? 1 : 0, 0};
    for (const LetterRange& l : letters) {
        const QString letter(QLatin1Char(l.letter));
        letterText += letter;
        for (const char* column : {"_SUC_DEFAULT", "_NRO_DESDE", "_NRO_HASTA", "_ULTIMO_NRO"})
            columns += letter + QLatin1String(column);
        values += QVariantList{l.branch, 1, l.last, l.next};
    }
    values[4] = letterText;
    // The columns differ from book to book, so each book gets its own one-row insert. FC with
    // three letters has 7 + 12 = 19 columns.
    BulkInsert row(d.c, QStringLiteral("V_TA_CPTE"), columns);
    row.add(values);
    row.finish();
}

void fillReceiptBooks(Demo& d)
{
    addReceiptBook(d, "SCOT", QStringLiteral("Solicitud de Cotización"), "COMPRAS", false,
                   {{'X', 1, 99999999, demo::kNextQuoteNumber}});
    addReceiptBook(d, "OC", QStringLiteral("Orden de Compra"), "COMPRAS", false, {{'X', 1, 99999999, 2}});
    addReceiptBook(d, "FC", QStringLiteral("Factura de Compra"), "COMPRAS", true,
                   {{'A', 1, 99999999, 1}, {'B', 1, 99999999, 1}, {'C', 1, 99999999, 1}});
    addReceiptBook(d, "RM", QStringLiteral("Remito"), "STOCK", false, {{'R', 1, 99999999, 121}});
}

// What the stock posting reads: the stock sign of each voucher family, the
// stock vouchers' books (PE takes the production inputs), article costs and
// inventory accounts, and the motives with their counter accounts.
void fillStockPosting(Demo& d)
{
    addReceiptBook(d, "IR", QStringLiteral("Ingreso de Mercadería"), "STOCK", false, {{'X', 1, 99999999, 1}});
    addReceiptBook(d, "TR", QStringLiteral("Transferencia entre Depósitos"), "STOCK", false, {{'X', 1, 99999999, 1}});
    addReceiptBook(d, "AJP", QStringLiteral("Ajuste Positivo"), "STOCK", false, {{'X', 1, 99999999, 1}});
    addReceiptBook(d, "AJN", QStringLiteral("Ajuste Negativo"), "STOCK", false, {{'X', 1, 99999999, 1}});
    addReceiptBook(d, "PE", QStringLiteral("Consumo de Insumos"), "STOCK", false, {{'X', 1, 99999999, 1}});
    for (const QString& sql : {
             QStringLiteral("UPDATE V_TA_CPTE SET ES = 'S' WHERE CODIGO IN ('RM', 'AJN')"),
             QStringLiteral("UPDATE V_TA_CPTE SET ES = 'E' WHERE CODIGO IN ('IR', 'AJP', 'FC', 'OC')"),
             QStringLiteral("UPDATE V_MA_ARTICULOS SET COSTO = ROUND(PRECIO * 0.6, 2), CUENTACONTABLEC = '1.1.05.001'"),
             QStringLiteral("INSERT INTO V_TA_MOTIVOSTOCK (IDMOTIVOSTOCK, DESCRIPCION, CUENTACONTABLE) VALUES "
                            "('   1', 'Remitos', '5.1.01.001'), ('   2', 'Recepción de compras', '2.1.01.001'), "
                            "('   3', 'Comodato', '1.1.06.001'), ('   4', 'Transferencias', '1.1.05.002'), "
                            "('   9', 'Ajustes de stock', '5.1.09.001')"),
         })
        d.c.Execute(sql);
}

// Two rows (debit and credit) per posted voucher of other types.
void fillEntries(Demo& d)
{
    struct Kind {
        const char* tc;
        const char* letra;
    };
    static const Kind kinds[] = {{"FC", "A"}, {"NC", "A"}, {"OP", "X"}, {"RM", "R"}};
    const QString tipoReg = QChar(0xFF) + QStringLiteral("RS");
    BulkInsert rows(d.c, QStringLiteral("MV_ASIENTOS"),
                    {"TC", "SUCURSAL", "NUMERO", "LETRA", "CUENTA", "FECHA", "MES_OPERATIVO", "PERIODO", "TIPO_REG",
                     "[NUMERO ASIENTO]", "DEBE", "HABER"});
    // Each voucher kind is numbered from 00000001 on its own.
    int numbers[4] = {0, 0, 0, 0};
    // Entry numbers restart in each month, at indexes 1 to 12.
    int entryByMonth[13] = {};
    // Each voucher writes a debit row and a credit row. When accountingEntries is odd, the last
    // voucher keeps only its debit row; 5 entries give three vouchers with the sixth row skipped.
    for (int written = 0; written < d.scale.accountingEntries; written += 2) {
        const int k = d.rng.below(4);
        const QString numero = QStringLiteral("%1").arg(++numbers[k], 8, 10, QLatin1Char('0'));
        // A day is drawn from the first 365 days of kPeriodo.
        const QDate day = QDate(kPeriodo, 1, 1).addDays(d.rng.below(365));
        const int entry = ++entryByMonth[day.month()];
        const double amount = d.rng.between(1000, 900000) + d.rng.below(100) / 100.0;
        // The draws run kind, day, amount and provider for each voucher; pick needs providers,
        // which fillDemoData's check ensures.
        const QString provider = d.rng.pick(d.providers).codigo;
        // Side 0 debits the purchases account; side 1 credits the provider's account with the same
        // amount.
        for (int side = 0; side < 2 && written + side < d.scale.accountingEntries; ++side)
            rows.add({QString::fromLatin1(kinds[k].tc), "0001", numero, QString::fromLatin1(kinds[k].letra),
                      side == 0 ? QStringLiteral("5.1.01.001") : provider, stamp(day), day.month(), kPeriodo,
                      tipoReg, entry, side == 0 ? amount : 0.0, side == 1 ? amount : 0.0});
    }
    rows.finish();
}

// Voucher headers the voucher query lists: the saved quotes as the suite's
// query reads them, and vouchers of the other groups (invoices made from
// delivery notes, work orders, orders); real charges of a few accounts and
// the origins of imported goods.
void fillVoucherHeaders(Demo& d)
{
    BulkInsert heads(d.c, QStringLiteral("V_MV_CPTE"),
                     {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "CUENTA", "NOMBRE", "FECHA", "IMPORTE", "ANULADA",
                      "APROBADO", "FECHAHORA_GRABACION", "OBSERVACIONES", "TCORIGEN", "COMPROBANTEORIGEN",
                      "COMPLEMENTOORIGEN"});
    static const char* const kinds[] = {"SCOT", "RM", "FC", "OT", "NP", "NC"};
    const QString observaciones[] = {QStringLiteral("Entrega en depósito central"), QStringLiteral("Urgente"),
                                     QString()};
    // There are 6 kinds times 8 numbers, 48 headers in all, with no draws. The provider is (k × 8
    // + n) % count and the day is 5n + k.
    for (int k = 0; k < 6; ++k)
        for (int n = 1; n <= 8; ++n) {
            const Provider& p = d.providers[(k * 8 + n) % d.providers.size()];
            const QDate day = kFirstDay.addDays(5 * n + k);
            const QString tc = QString::fromLatin1(kinds[k]);
            // Invoices 1 to 4 point back to the delivery note of the same number.
            const bool fromNote = tc == QLatin1String("FC") && n <= 4;
            // Number 3 of each kind is cancelled, and numbers 4 and 8 are approved. The remark
            // cycles through first text, second text and empty with n % 3. IMPORTE for k = 2 and n
            // = 3 is 4500.5.
            heads.add({tc, QStringLiteral("0001-%1").arg(n, 8, 10, QLatin1Char('0')), 0, p.codigo, p.razonSocial,
                       stamp(day), 1500.0 * n + 0.25 * k, n == 3 ? 1 : 0, n % 4 == 0 ? 1 : 0,
                       stamp(day, 9 + n, 5 * k), observaciones[n % 3],
                       fromNote ? QVariant(QStringLiteral("RM")) : QVariant(),
                       fromNote ? QVariant(QStringLiteral("0001-%1").arg(n, 8, 10, QLatin1Char('0'))) : QVariant(),
                       fromNote ? QVariant(QStringLiteral("0")) : QVariant()});
        }
    heads.finish();

    BulkInsert charges(d.c, QStringLiteral("V_MV_CargosAplicados"),
                       {"CUENTA", "FECHA", "MATRICULA", "CONCEPTO", "IMPORTE", "SALDO", "OBSERVACIONES"});
    for (int i = 0; i < 6; ++i)
        charges.add({d.providers[i % 2 % d.providers.size()].codigo, stamp(kFirstDay.addDays(3 * i)),
                     QStringLiteral("AB%1CD").arg(100 + i), i % 2 ? QStringLiteral("Flete") : QStringLiteral("Seguro"),
                     250.0 * (i + 1), i == 4 ? QVariant() : QVariant(200.0 * (i + 1)), QString()});
    charges.finish();

    BulkInsert origins(d.c, QStringLiteral("v_ta_origen"), {"IdOrigen", "Descripcion"});
    origins.add({"CN", "China"});
    origins.add({"BR", "Brasil"});
    origins.add({"DE", "Alemania"});
    origins.finish();
}

// One stored article line of a loadable voucher, priced with 21% VAT: at
// the article's price for a customer, at the supplier's price for a purchase.
struct LoadLine {
    const Article* article;
    double quantity;
    bool purchase = false;

    // A customer line keeps the price rounded to cents; a purchase line takes 58% of it. A price
    // of 1234.56 gives 716.04 for a purchase.
    double price() const { return std::round(article->precio * (purchase ? 58 : 100)) / 100; }
    // VAT is 21%, rounded to cents: 716.04 × 1.21 = 866.4084, which becomes 866.41.
    double withVat() const { return std::round(price() * 121) / 100; }
    // A purchase line costs its own price; a customer line costs 60% of the price, so 1234.56
    // gives 740.74.
    double cost() const { return purchase ? price() : std::round(article->precio * 60) / 100; }
};

void addLoadLines(BulkInsert& lines, const QString& tc, const QString& id, const QString& account,
                  const QVector<LoadLine>& items)
{
    int sequence = 0;
    for (const LoadLine& l : items) {
        const Article& a = *l.article;
        // The values follow loadLineColumns() in order. The quantity fills both CANTIDAD and
        // CANTIDADUD, TOTAL is the net price × quantity, TOTALFINAL is the VAT price × quantity,
        // and SECUENCIA counts from 1 in each call.
        lines.add({tc, id, account, a.id, a.descripcion.left(100), l.quantity, a.unidad, a.unidad, l.quantity,
                   l.withVat(), l.price(), 0.0, 0.0, l.cost(), l.price() * l.quantity, l.withVat() * l.quantity, 0.0,
                   21.0, 0, ++sequence, textOrNull(a.codigoProveedor)});
    }
}

double totalWithVat(const QVector<LoadLine>& items)
{
    double sum = 0;
    // The sum of the lines' TOTALFINAL values, so a header's IMPORTE matches its lines.
    for (const LoadLine& l : items)
        sum += l.withVat() * l.quantity;
    return sum;
}

const QStringList& loadLineColumns()
{
    // Shared by the sales and purchase line tables. With 21 columns, BulkInsert fits 4 rows per
    // statement.
    static const QStringList columns = {"TC", "IDCOMPROBANTE", "CUENTA", "IDARTICULO", "DESCRIPCION", "CANTIDAD",
                                        "IDUNIDAD", "IDUNIDADBASE", "CANTIDADUD", "IMPORTE", "IMPORTE_S_IVA",
                                        "IMPUESTOS", "ITC", "COSTO", "TOTAL", "TOTALFINAL", "PORCDTO", "ALICIVA",
                                        "EXENTO", "SECUENCIA", "CODIGOARTPROVEEDOR"};
    return columns;
}

// Sales vouchers the loading copies into a new voucher: a customer's order
// with a freight charge, delivered in part by a delivery note, a line of
// which is partly invoiced.
void fillLoadableSales(Demo& d)
{
    // Indexes wrap around the articles, so with fewer than six articles the same article can
    // appear on several lines.
    auto article = [&](int i) { return &d.articles[i % d.articles.size()]; };
    const QString client = QStringLiteral("CL0001");
    const QString clientName = QStringLiteral("Frigorífico Las Heras S.A.");
    const QString order = QLatin1String(demo::kOrderToLoad);
    const QString note = QLatin1String(demo::kDeliveryNoteToLoad);
    // Articles 3, 4 and 5 are ordered, 10, 6 and 25 units. The note delivers all 10 of the first,
    // 4 of the 6 of the second, and none of the third.
    const QVector<LoadLine> ordered = {{article(3), 10}, {article(4), 6}, {article(5), 25}};
    const QVector<LoadLine> delivered = {{article(3), 10}, {article(4), 4}};

    BulkInsert heads(d.c, QStringLiteral("V_MV_CPTE"),
                     {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SUCURSAL", "NUMERO", "LETRA", "CUENTA", "NOMBRE",
                      "FECHA", "IMPORTE", "IDREPARTO", "CONDICIONIVA", "COTIZACION", "ENCOMODATO", "TCORIGEN",
                      "COMPROBANTEORIGEN", "COMPLEMENTOORIGEN"});
    // NUMERO takes the eight characters that follow the first four of the voucher id.
    heads.add({"NP", order, "0", "0001", order.mid(4, 8), "X", client, clientName, stamp(kFirstDay.addDays(40), 10),
               totalWithVat(ordered), 0, "1", 1, 0, QVariant(), QVariant(), QVariant()});
    // The note's origin columns point back at the order.
    heads.add({"RM", note, "0", "0001", note.mid(4, 8), "R", client, clientName, stamp(kFirstDay.addDays(44), 16),
               totalWithVat(delivered), 0, "1", 1, 0, "NP", order, "0"});
    heads.finish();
    BulkInsert lines(d.c, QStringLiteral("V_MV_CPTEINSUMOS"), loadLineColumns());
    addLoadLines(lines, "NP", order, client, ordered);
    addLoadLines(lines, "RM", note, client, delivered);
    lines.finish();

    BulkInsert observations(d.c, QStringLiteral("V_MV_CPTE_OBSERV"),
                            {"TC", "IDCOMPROBANTE", "CUENTA", "TIPO_OBS", "OBSERVACION", "IMPORTE", "IMPORTE_S_IVA"});
    // The freight charge is 15000 net and 15000 × 1.21 = 18150 with VAT.
    observations.add({"NP", order, client, "OC", QStringLiteral("Flete a planta Las Heras"), 18150.0, 15000.0});
    observations.finish();

    BulkInsert applied(d.c, QStringLiteral("V_MV_INSUMOS_APLICACION"),
                       {"TCO_ORIGEN", "IDCOMPROBANTEORIGEN", "IDARTICULO", "CANTIDADAPLICADA"});
    // The delivered quantities are recorded as applied against the order.
    for (const LoadLine& l : delivered)
        applied.add({"NP", order, l.article->id, l.quantity});
    // 4 of the note's 10 units of article 3 are recorded as applied against the note.
    applied.add({"RM", note, article(3)->id, 4});
    applied.finish();
}

// The first provider's invoice for articles it sells (the ones its quotes
// and order asked for), at its own prices.
void fillLoadablePurchase(Demo& d)
{
    const Provider& provider = d.providers.first();
    QVector<LoadLine> bought;
    // At most the first three of the provider's articles are taken, with quantities 12, 24 and 36,
    // all priced as purchases.
    for (const Article& a : d.articles)
        if (a.proveedor == provider.codigo && bought.size() < 3)
            bought.append({&a, 12.0 * (bought.size() + 1), true});
    if (bought.isEmpty())
        bought.append({&d.articles.first(), 12, true});
    const QString invoice = QLatin1String(demo::kPurchaseInvoiceToLoad);
    BulkInsert head(d.c, QStringLiteral("C_MV_CPTE"),
                    {"TC", "IDCOMPROBANTE", "SUCURSAL", "NUMERO", "LETRA", "CUENTA", "NOMBRE", "FECHA", "IMPORTE",
                     "CONDICIONIVA", "COTIZACION"});
    // SUCURSAL and NUMERO are the first four and the next eight characters of the invoice id.
    head.add({"FC", invoice, invoice.left(4), invoice.mid(4, 8), "A", provider.codigo, provider.razonSocial,
              stamp(kFirstDay.addDays(70), 12), totalWithVat(bought), "1", 1});
    head.finish();
    BulkInsert lines(d.c, QStringLiteral("C_MV_CPTEINSUMOS"), loadLineColumns());
    addLoadLines(lines, "FC", invoice, provider.codigo, bought);
    lines.finish();
}

void openOn(ado::Connection& connection, const QString& folder, const QString& dbName)
{
    // The server is looked up from the settings again for each connection.
    connection.Open(connectionString(sqliteServerFor(folder), dbName));
}

} // namespace

void fillDemoData(ado::Connection& gestion, const DemoScale& scale)
{
    // This check guarantees the first article and the first provider that later steps index
    // without testing.
    if (scale.articles < 1 || scale.providers < 1)
        throw vb::VbError(vb::errnum::InvalidProcedureCall, QStringLiteral("The demo needs articles and providers"),
                          QStringLiteral("DemoData"));
    Demo d(gestion, scale);
    // A single transaction covers every step. Any exception rolls back the rows of the steps
    // already run and is then rethrown.
    gestion.BeginTrans();
    try {
        fillSettings(d);
        fillUsers(d);
        fillCodeTables(d);
        // fillAccounts must come before fillArticles, which assigns providers; fillRequests must
        // come before fillQuotes, which continues lastRequest; and fillReceiptBooks must come
        // before fillStockPosting, which updates its books.
        fillAccounts(d);
        fillArticles(d);
        fillLookupMasters(d);
        fillLotsAndPositions(d);
        fillRequests(d);
        fillQuotes(d);
        fillReceiptBooks(d);
        fillStockPosting(d);
        fillEntries(d);
        fillVoucherHeaders(d);
        fillLoadableSales(d);
        fillLoadablePurchase(d);
    } catch (...) {
        gestion.RollbackTrans();
        throw;
    }
    gestion.CommitTrans();
}

void fillStatisticsDemoData(ado::Connection& estadisticas)
{
    // The statistics database gets only this one setting, inserted with bound parameters.
    estadisticas.Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) VALUES (?, ?, ?)"),
                         {QStringLiteral("TIMEOUT"), QStringLiteral("360"), QStringLiteral("BaseDeDatos")});
}

void writeDemoSettings(const QString& folder, const QString& server)
{
    const QString path = QDir(folder).filePath(QStringLiteral("avrelon.ini"));
    QFile file(path);
    // Truncate replaces any existing settings file; QFile closes it when it goes out of scope.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw vb::VbError(vb::errnum::E_FAIL, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()),
                          QStringLiteral("DemoData"));
    // The file maps the given server name to "sqlite:.", so the relative folder resolves to the
    // program folder wherever that folder is copied.
    const QString text = QStringLiteral(
        "; Settings of Avrelon for the demo database (written by avrelon_demodata).\n"
        "\n"
        "[Servidores]\n"
        "; NAME=sqlite:FOLDER makes the server NAME a folder of SQLite files, one\n"
        "; per database (FOLDER/<DbName>.sqlite); a relative FOLDER is read\n"
        "; against the program folder, so \".\" is this folder wherever it is\n"
        "; copied. Any server not listed here is reached through ODBC.\n"
        "%1=sqlite:.\n"
        "; OTRO=sqlite:/ruta/de/otra/carpeta\n"
        "\n"
        "[Inicio]\n"
        "; The suite's launch marker on every launch line for a sibling program\n"
        "; (five characters, the last one \"@\"); data/avrelon.ini.example lists the\n"
        "; other keys.\n"
        "MarcaLanzamiento=TQLZ@\n").arg(server);
    file.write(text.toUtf8());
}

void createDemoFolder(const QString& folder, const DemoScale& scale)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw vb::VbError(vb::errnum::E_FAIL, QStringLiteral("Cannot create the folder %1").arg(folder),
                          QStringLiteral("DemoData"));
    // The settings are written and the program folder is set before createDatabase looks up the
    // server. "DEMO=sqlite:." resolved against this folder normalises to the folder itself, so
    // sqliteServerFor(folder) returns "DEMO".
    writeDemoSettings(folder, QStringLiteral("DEMO"));
    win::setProgramFolder(folder);
    createDatabase(folder, QStringLiteral("GESTION"), kGestionSchema);
    createDatabase(folder, QStringLiteral("TQ_ESTADISTICAS"), kEstadisticasSchema);

    // Each database is filled through its own connection, which is closed before the next one
    // opens.
    ado::Connection gestion;
    openOn(gestion, folder, QStringLiteral("GESTION"));
    fillDemoData(gestion, scale);
    gestion.Close();

    ado::Connection estadisticas;
    openOn(estadisticas, folder, QStringLiteral("TQ_ESTADISTICAS"));
    fillStatisticsDemoData(estadisticas);
    estadisticas.Close();
}

} // namespace data
