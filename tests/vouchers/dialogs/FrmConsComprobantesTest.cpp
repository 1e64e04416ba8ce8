/*
 * Tests FrmConsComprobantes, the voucher query dialog, as opened through
 * ClsCmnCptes::ConsultaComprobante. The fixture registers a factory that builds the dialog with
 * MedidaFija, so column widths are exact multiples of 120. consulta replays the user through
 * PlayedDialogs: the callback inspects the ListView and returns the dialog's result, and consulta
 * returns the answer string that the common class fills. GruposTest seeds one or two vouchers per
 * statement group across several tables, and the tests compare columns, rows and image tags.
 * Failing statements are injected through the test plan to check how errors are reported.
 */
#include "Captura.h"

#include "startup/DatabaseFixture.h"

#include "vouchers/common/ClsCmnCptes.h"
#include "vouchers/dialogs/FrmConsComprobantes.h"

#include "platform/controls/ListView.h"
#include "platform/ui/TextMeasure.h"
#include "support/FaultTableRunner.h"
#include "support/PlayedDialogs.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QTimer>

#include <functional>

using vouchers::dialogs::FrmConsComprobantes;

namespace {

// 120 twips per character, so widths are exact numbers.
class MedidaFija : public ui::TextMeasure {
public:
    // Each character counts 120, so for example "FECHA" measures 600 and a width divided by 120
    // gives back a character count.
    int TextWidth(const QString& text) const override { return 120 * static_cast<int>(text.size()); }
};

class FrmConsComprobantesTest : public DatabaseTest {
protected:
    FrmConsComprobantesTest()
    {
        // The factory that was registered before is kept so the destructor can put it back for
        // later tests.
        previa = vouchers::RegistraConsultaComprobantes(
            [] { return std::make_unique<FrmConsComprobantes>(nullptr, std::make_unique<MedidaFija>()); });
    }
    ~FrmConsComprobantesTest() override { vouchers::RegistraConsultaComprobantes(previa); }

    void cpte(const QString& tc, const QString& id, const QString& nombre, const QString& extra = {},
              const QString& valores = {})
    {
        // extra and valores are appended inside the column and value lists, so each must start
        // with a comma.
        run({QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE, FECHA, IMPORTE%1) "
                            "VALUES ('%2', '%3', 'C1', '%4', '2024-03-01', 150.5%5)")
                 .arg(extra, tc, id, nombre, valores)});
    }

    // Opens the query through the common class; `jugar` plays the user.
    QString consulta(const QString& tc, const std::function<int(FrmConsComprobantes&)>& jugar,
                     QString* complemento = nullptr, QString* proveedor = nullptr, const QString& filtro = {})
    {
        // The reference cast throws if any other dialog type is shown.
        testkit::PlayedDialogs jugadas([&](QDialog& d) { return jugar(dynamic_cast<FrmConsComprobantes&>(d)); });
        // The answer starts as "previa" so the tests can tell whether the query overwrote it, even
        // with an empty string.
        QString respuesta = QStringLiteral("previa");
        cmn.ConsultaComprobante(tc, respuesta, filtro, complemento, proveedor);
        return respuesta;
    }

    static int elige(FrmConsComprobantes& d, int fila)
    {
        // ListItems is 1-based: fila 1 is the top row.
        d.ListView1->setSelectedItem(d.ListView1->ListItems().Item(fila));
        d.CmdAceptar_Click();
        // The accept's result is returned as the played dialog's exec result.
        return d.result();
    }

    vouchers::FabricaConsultaComprobantes previa;
    vouchers::ClsCmnCptes cmn;
};

TEST_F(FrmConsComprobantesTest, ScotListsItsVouchersNewestFirstAndHandsBackTheChoice)
{
    cpte(QStringLiteral("SCOT"), QStringLiteral("0001-00000001"), QStringLiteral("Alfa"));
    cpte(QStringLiteral("SCOT"), QStringLiteral("0001-00000002"), QStringLiteral("Beta"), QStringLiteral(", ANULADA"),
         QStringLiteral(", 1"));
    cpte(QStringLiteral("FC"), QStringLiteral("0001-00000009"), QStringLiteral("Otra"));
    QStringList filas, columnas;
    std::vector<QString> imagenes;
    QString complemento = QStringLiteral("0"), proveedor = QStringLiteral("X");
    const QString r = consulta(
        QStringLiteral("SCOT"),
        [&](FrmConsComprobantes& d) {
            controls::ListView& l = *d.ListView1;
            for (int c = 0; c < l.ColumnHeaders().Count(); ++c)
                columnas << l.ColumnHeaders().Text(c) + QLatin1Char('=') + QString::number(l.ColumnHeaders().Width(c));
            // Items are read top to bottom, in the order the list shows them.
            for (int i = 1; i <= l.ListItems().Count(); ++i) {
                controls::ListItem* it = l.ListItems().Item(i);
                filas << QStringList{it->Text(), it->SubItems(1), it->SubItems(2), it->SubItems(3), it->SubItems(4)}.join(
                    QLatin1Char('|'));
                // The small-icon index is mapped back to its image tag, so the test compares names
                // rather than indices.
                imagenes.push_back(d.ImageList1.Tag(l.SmallIcon(it)));
            }
            captura(d, QStringLiteral("consulta-scot.png"));
            return elige(d, 2);
        },
        &complemento, &proveedor);
    // Widths in twips: 1560 is 13 characters and 2520 is 21.
    EXPECT_EQ(columnas, (QStringList{"FECHA=1560", "COMPROBANTE=1800", "CUENTA=1800", "NOMBRE=2520", "CONCEPTO=2520",
                                     "IMPORTE=1200"}));
    // The newer number comes first. Dates show as dd/MM/yy and the amount uses a decimal comma.
    // The FC voucher is left out.
    EXPECT_EQ(filas, (QStringList{"01/03/24|0001-00000002||Beta|150,5", "01/03/24|0001-00000001||Alfa|150,5"}));
    // The voucher seeded with ANULADA 1 gets the "Anulado" image, while the other gets "Generico".
    EXPECT_EQ(imagenes, (std::vector<QString>{"Anulado", "Generico"}));
    EXPECT_EQ(r, QStringLiteral("0001-00000001"));
    // Choosing a SCOT voucher clears both the complement and the supplier that were passed in.
    EXPECT_EQ(complemento, QString());
    EXPECT_EQ(proveedor, QString());
    EXPECT_TRUE(m_prompts.boxes().empty());
}

// One voucher (or two) of every statement group, as the suite stores them.
class GruposTest : public FrmConsComprobantesTest {
protected:
    GruposTest()
    {
        const QString cpte = QStringLiteral(
            "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, FECHA, IMPORTE, ANULADA, APROBADO, "
            "FINALIZADA, FECHAHORA_GRABACION, FECHAPREPARACION, OBSERVACIONES, COMENTARIOS) VALUES ");
        // Each row is chosen to exercise one rule. S1 has a recording time, R2 is finalised, N2
        // has no preparation date, and FC1 is both cancelled and approved. OC1 has a reception,
        // RT1 appears twice in stock and RT2 is already checked.
        run({cpte + QStringLiteral("('SCOT', 'S1', '0', 'C1', 'Alfa', '2024-03-01', 10, 0, 0, 0, "
                                   "'2024-03-01 10:20:30', NULL, NULL, NULL)"),
             cpte + QStringLiteral("('SCOT', 'S0', '0', 'C1', 'Cero', '2024-03-01', 9, 0, 0, 0, "
                                   "'2024-03-01 08:00:00', NULL, NULL, NULL)"),
             cpte + QStringLiteral("('RM', 'R1', '0', 'C1', 'Remito', '2024-03-02', 20, 0, 0, 0, NULL, NULL, 'obs', NULL)"),
             cpte + QStringLiteral("('RM', 'R2', '0', 'C1', 'Cerrado', '2024-03-02', 21, 0, 0, 1, NULL, NULL, NULL, NULL)"),
             cpte + QStringLiteral("('NP', 'N1', '1', 'C1', 'Lista', '2024-03-03', 30, 0, 0, 0, NULL, '2024-03-04', 'o', NULL)"),
             cpte + QStringLiteral("('NP', 'N2', '1', 'C1', 'Sin preparar', '2024-03-03', 31, 0, 0, 0, NULL, NULL, '', NULL)"),
             cpte + QStringLiteral("('OT', 'O1', '2', 'C1', 'Orden', '2024-03-05', 40, 0, 1, 0, NULL, NULL, NULL, NULL)"),
             cpte + QStringLiteral("('PR', 'P1', '0', 'C1', 'Pedido', '2024-03-06', 50, 0, 1, 0, NULL, NULL, NULL, 'com')"),
             cpte + QStringLiteral("('FP', 'F1', '0', 'C1', 'Fondo', '2024-03-07', 60, 0, 0, 0, NULL, NULL, NULL, NULL)"),
             cpte + QStringLiteral("('FC', 'FC1', '3', 'C1', 'Factura', '2024-03-08', 70, 1, 1, 0, NULL, NULL, 'fobs', NULL)"),
             cpte + QStringLiteral("('NC', 'NC1', '4', 'C1', 'Credito', '2024-03-08', 71, 1, 0, 0, NULL, NULL, NULL, NULL)"),
             QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE, FECHA, IMPORTE, ANULADA, APROBADO, "
                            "GARANTIA, COMENTARIOS) VALUES "
                            "('FCC', 'C1', 'P1', 'Compra', '2024-03-09', 80, 1, 0, 0, NULL), "
                            "('RMC', 'RC1', 'P1', 'Recibido', '2024-03-09', 81, 0, 0, 0, NULL), "
                            "('OC', 'OC1', 'P1', 'Orden compra', '2024-03-10', 90, 0, 1, 1, 'urgente')"),
             QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, TC_ORIGEN, IDCOMPROBANTE_ORIGEN) "
                            "VALUES ('IR', 'IR1', 'OC', 'OC1')"),
             QStringLiteral("INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('P1', 'Proveedor Uno')"),
             QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, FECHA, SECUENCIA, DETALLE, "
                            "IMPORTE) VALUES ('NCPE', '0001', '00000005', 'A', 'P1', '2024-03-11', 1, 'Ajuste', 5), "
                            "('NCPE', '0001', '00000005', 'A', 'P1', '2024-03-11', 2, 'Linea dos', 6)"),
             QStringLiteral("INSERT INTO V_MV_CPTETERCEROS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, FECHAENVIADO, "
                            "FECHARECIBIDO) VALUES ('T3', 'T31', '0', '2024-03-12', '2024-03-12 10:00:00', 'rec')"),
             QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTAPROVEEDOR, IDVIAJE, "
                            "REVISADO) VALUES ('RM', 'RT1', '0', '2024-03-13', 'P1', 'TTE', 0), "
                            "('RM', 'RT1', '0', '2024-03-13', 'P1', 'TTE', 0), "
                            "('RM', 'RT2', '0', '2024-03-13', 'P1', 'TTE', 1)"),
             QStringLiteral("INSERT INTO MV_APLICACION (TC, IDCOMPROBANTE, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN) VALUES "
                            "('FC', 'F9', 'RM', 'RT1'), ('FC', 'F9', 'RM', 'RT2')")});
    }

    struct Vista {
        QString columnas;
        // Each row is the item text and its sub-items joined by "|", then "@" and the image tag.
        QStringList filas; // text|sub-items...@image tag ("" for none)
    };
    Vista lista(const QString& tc, const QString& filtro = {})
    {
        Vista v;
        consulta(
            tc,
            [&](FrmConsComprobantes& d) {
                controls::ListView& l = *d.ListView1;
                QStringList cols;
                for (int c = 0; c < l.ColumnHeaders().Count(); ++c)
                    cols << l.ColumnHeaders().Text(c) + QLatin1Char(' ')
                            + QString::number(l.ColumnHeaders().Width(c) / 120);
                v.columnas = cols.join(QLatin1Char(','));
                for (int i = 1; i <= l.ListItems().Count(); ++i) {
                    controls::ListItem* it = l.ListItems().Item(i);
                    QStringList partes{it->Text()};
                    for (int c = 1; c < l.ColumnHeaders().Count(); ++c)
                        partes << it->SubItems(c);
                    // Index 0 means the row has no image, and it is recorded as an empty tag.
                    const int imagen = l.SmallIcon(it);
                    v.filas << partes.join(QLatin1Char('|')) + QLatin1Char('@')
                            + (imagen ? d.ImageList1.Tag(imagen) : QString());
                }
                // Returning 0 closes without choosing, so only the list's contents matter.
                return 0;
            },
            nullptr, nullptr, filtro);
        return v;
    }
};

TEST_F(GruposTest, EveryStatementGroupListsItsVouchersWithTheirColumnsAndImages)
{
    // The column set shared by the general groups, with widths in characters.
    const QString g = QStringLiteral("FECHA 20,COMPROBANTE 15,ID 5,NOMBRE 21,Referencia 15,IMPORTE 10");
    const QString compras = QStringLiteral("FECHA 13,COMPROBANTE 15,PROVEEDOR 15,NOMBRE 21,CONCEPTO 21,IMPORTE 10");
    struct Caso {
        const char* tc;
        const char* filtro;
        QString columnas;
        QStringList filas;
    };
    // The type code is matched regardless of case ("rm/pendientes"), and a non-empty filter is
    // added to the group's conditions.
    const std::vector<Caso> casos = {
        // 1 pending purchase delivery notes (an empty filter adds nothing)
        {"RM/PENDIENTES_COMPRAS", "", compras, {"09/03/24|RC1|P1|Recibido|81|@Generico"}},
        // 2 pending delivery notes: the closed one is left out
        {"rm/pendientes", "", g, {"02/03/24|R1||Remito||20@Generico"}},
        // 3 vouchers of other parties: no code, no image
        {"T3", "", QStringLiteral("Nº Int. 7,FECHA 13,COMPROBANTE 15,ID 4,FH Envio 10,FH Recep 10"),
         {"1|12/03/24|T31|0|12/03/2024|rec@"}},
        // 4 accounting entries: the first line only, with the supplier's name
        {"NCPE", "", compras, {"11/03/24|000100000005A|P1|Proveedor Uno|Ajuste|5@Generico"}},
        // 5 purchase vouchers
        {"FCC", "", compras, {"09/03/24|C1|P1|Compra|80|@Anulado"}},
        // 6 pending work orders, 7 work orders
        {"OT/PENDIENTES", "CUENTA = 'C1'", g, {"05/03/24|O1|2|Orden|40|@Aprobado"}},
        {"OT", "", g, {"05/03/24|O1|2|Orden|40|@Aprobado"}},
        // 8 open orders: one without a preparation date gets no row
        {"NP/PENDIENTES", "", g, {"03/03/24|N1|1|Lista|o|30@Aprobado"}},
        // 9 approved requests
        {"PR/PENDIENTES", "", QStringLiteral("FECHA 13,COMPROBANTE 15,NOMBRE 21,ID 5,Referencia 21,IMPORTE 10"),
         {"06/03/24|P1|Pedido||com|50@PR"}},
        // 10 purchase orders, with the reception and the guarantee image
        {"OC", "", QStringLiteral("FECHA 13,PROVEEDOR 13,COMPROBANTE 17,IMPORTE 9,COMENTARIOS 15,Inf. Recepción 15"),
         {"10/03/24|P1 Orden compra|OC1|90|urgente|IR1@OCG"}},
        // 11 open "FP" vouchers
        {"FP/PENDIENTES", "", g, {"07/03/24|F1||Fondo|60|@Generico"}},
        // 12 delivery notes in transport: one row per note, none checked
        {"RM/TRANSPORTE", "", QStringLiteral("ID 5,COMPROBANTE 15,COMPLEMENTO 6,FECHA 20,CUENTA 13"),
         {"|RT1|0|13/03/24|P1@"}},
        // 13 vouchers of the type: the recording time when there is one
        {"SCOT", "", QStringLiteral("FECHA 13,COMPROBANTE 15,CUENTA 15,NOMBRE 21,CONCEPTO 21,IMPORTE 10"),
         {"01/03/2024 10:20:30|S1||Alfa|10|@Generico", "01/03/2024 08:00:00|S0||Cero|9|@Generico"}},
        {"RM", "", g, {"02/03/24|R2||Cerrado||21@Generico", "02/03/24|R1||Remito|obs|20@Generico"}},
        // a cancelled and approved voucher shows "Aprobado"; FC keeps its complement
        {"FC/ANTICIPOS", "", g, {"08/03/24|FC1|3|Factura|fobs|70@Aprobado"}},
        {"NC", "", g, {"08/03/24|NC1||Credito|71|@Anulado"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tc) + " / " + c.filtro);
        // Each case opens a fresh query with its own type and filter.
        const Vista v = lista(QString::fromUtf8(c.tc), QString::fromUtf8(c.filtro));
        // Compared as std::string so that a failure prints the whole text.
        EXPECT_EQ(v.columnas.toStdString(), c.columnas.toStdString());
        EXPECT_EQ(v.filas.join(QLatin1Char('\n')).toStdString(), c.filas.join(QLatin1Char('\n')).toStdString());
    }
    EXPECT_TRUE(m_prompts.boxes().empty());
}

// The related look-ups of a long list: each order's reception comes with the
// orders' statement, and an account's supplier name is read once.
TEST_F(GruposTest, RelatedLookUpsAreNotRepeatedForEveryRow)
{
    // OC3 gets two receptions whose codes differ only in case. OC2 is linked only to a delivery
    // note, which is not a reception.
    run({QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE, FECHA, APROBADO) VALUES "
                        "('OC', 'OC2', 'P1', 'N', '2024-03-10', 1), ('OC', 'OC3', 'P1', 'N', '2024-03-10', 1)"),
         QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, TC_ORIGEN, IDCOMPROBANTE_ORIGEN) "
                        "VALUES ('IR', 'IR4', 'OC', 'OC3'), ('IR', 'IR3', 'oc', 'oc3'), ('RM', 'RM2', 'OC', 'OC2')"),
         QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, FECHA, SECUENCIA, DETALLE, "
                        "IMPORTE) VALUES ('NCPE', '0001', '00000006', 'A', 'P1', '2024-03-12', 1, 'Otro', 7)")});
    // The recorded statements are cleared so the counts below cover only the listing.
    plan().statements.clear();
    // Only a reception ("IR") counts, its codes compared as the columns do;
    // of two, the lowest.
    EXPECT_EQ(lista(QStringLiteral("OC")).filas,
              (QStringList{"10/03/24|P1 N|OC3|||IR3@OC", "10/03/24|P1 N|OC2|||@OC",
                           "10/03/24|P1 Orden compra|OC1|90|urgente|IR1@OCG"}));
    // A single statement against the stock table serves every order row.
    EXPECT_EQ(plan().statements.filter(QStringLiteral("v_mv_stock"), Qt::CaseInsensitive).size(), 1);
    plan().statements.clear();
    // Both accounting entries of the account show the supplier's name, while VT_PROVEEDORES is
    // read once.
    EXPECT_EQ(lista(QStringLiteral("NCPE")).filas.filter(QStringLiteral("Proveedor Uno")).size(), 2);
    EXPECT_EQ(plan().statements.filter(QStringLiteral("VT_PROVEEDORES")).size(), 1);
}

// Each statement of the fill refused once: one box; under Retry the list
// as a clean fill shows it, under Ignore or Abort no list rather than part
// of one.
TEST_F(GruposTest, AFillWhoseReadIsRefusedShowsNoRows)
{
    for (const char* tc : {"SCOT", "NCPE"}) {
        SCOPED_TRACE(tc);
        // A clean fill first, as the reference that each refused run is compared with.
        const QStringList limpia = lista(QLatin1String(tc)).filas;
        ASSERT_FALSE(limpia.isEmpty());
        testkit::RefusedPath path{plan(), [&] {
                                      // A refused fill must show either the clean list or nothing
                                      // at all. The lambda reports whether the clean list came
                                      // back.
                                      const QStringList filas = lista(QLatin1String(tc)).filas;
                                      if (filas != limpia)
                                          EXPECT_EQ(filas, QStringList()) << "no half list";
                                      return filas == limpia;
                                  }};
        testkit::runRefusalTable(path);
    }
}

// Amounts are written as the program writes numbers, so the amount column
// sorts by value; the other parties' send and receive dates show in the
// regional short form, the day first, not as stored.
TEST_F(FrmConsComprobantesTest, AmountsAndDatesShowInTheRegionalFormAndSortByValue)
{
    // The amounts are inserted out of order and with mixed lengths, so text order and value order
    // differ.
    const char* importes[] = {"3000", "7", "1500.25", "20", "8"};
    for (int n = 0; n < 5; ++n)
        run({QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, NOMBRE, FECHA, IMPORTE) "
                            "VALUES ('SCOT', 'S%1', 'N', '2024-03-01', %2)")
                 .arg(n)
                 .arg(QLatin1String(importes[n]))});
    run({QStringLiteral("INSERT INTO V_MV_CPTETERCEROS (TC, IDCOMPROBANTE, FECHA, FECHAENVIADO, FECHARECIBIDO) "
                        "VALUES ('T3', 'T1', '2024-03-12', '2024-03-12T10:00:00.000', '2024-03-15 08:30:00')")});
    const auto columna = [](controls::ListView& l, int c) {
        QStringList textos;
        for (int i = 1; i <= l.ListItems().Count(); ++i)
            textos << l.ListItems().Item(i)->SubItems(c);
        return textos;
    };
    consulta(QStringLiteral("SCOT"), [&](FrmConsComprobantes& d) {
        controls::ListView& l = *d.ListView1;
        // The first click sorts descending, the next one ascending.
        emit l.header()->sectionClicked(4);
        // By value, 1500,25 falls between 3000 and 20, where text order would not put it.
        EXPECT_EQ(columna(l, 4), (QStringList{"3000", "1500,25", "20", "8", "7"}));
        emit l.header()->sectionClicked(4);
        EXPECT_EQ(columna(l, 4), (QStringList{"7", "8", "20", "1500,25", "3000"}));
        captura(d, QStringLiteral("consulta-importes.png"));
        return 0;
    });
    consulta(QStringLiteral("T3"), [&](FrmConsComprobantes& d) {
        EXPECT_EQ(columna(*d.ListView1, 4), QStringList{"12/03/2024"});
        EXPECT_EQ(columna(*d.ListView1, 5), QStringList{"15/03/2024"});
        captura(d, QStringLiteral("consulta-t3.png"));
        return 0;
    });
    EXPECT_TRUE(m_prompts.boxes().empty());
}

// Enter in the list accepts the selected voucher; another key does not.
TEST_F(FrmConsComprobantesTest, EnterInTheListAcceptsTheSelectedVoucher)
{
    cpte(QStringLiteral("SCOT"), QStringLiteral("0001-00000001"), QStringLiteral("Alfa"));
    const QString r = consulta(QStringLiteral("SCOT"), [&](FrmConsComprobantes& d) {
        d.ListView1->setSelectedItem(d.ListView1->ListItems().Item(1));
        QTest::keyClick(d.ListView1, Qt::Key_Space);
        // Space leaves the dialog unresolved.
        EXPECT_EQ(d.result(), QDialog::Rejected) << "a key other than Enter accepted";
        // Return accepts the selected row, and its number becomes the answer.
        QTest::keyClick(d.ListView1, Qt::Key_Return);
        return d.result();
    });
    EXPECT_EQ(r, QStringLiteral("0001-00000001"));
}

TEST_F(FrmConsComprobantesTest, CancelAndTheCloseBoxHandBackNothing)
{
    cpte(QStringLiteral("SCOT"), QStringLiteral("0001-00000001"), QStringLiteral("Alfa"));
    EXPECT_EQ(consulta(QStringLiteral("SCOT"),
                       [](FrmConsComprobantes& d) {
                           d.ListView1->setSelectedItem(d.ListView1->ListItems().Item(1));
                           // Even with a row selected, Cancel returns nothing, overwriting
                           // "previa".
                           d.CmdCancelar->click();
                           return d.result();
                       }),
              QString());
    EXPECT_EQ(consulta(QStringLiteral("SCOT"),
                       [](FrmConsComprobantes& d) {
                           // Closing the window is treated like Cancel.
                           d.close();
                           return d.result();
                       }),
              QString());
    // Accepting with no row selected empties the answer too.
    EXPECT_EQ(consulta(QStringLiteral("SCOT"),
                       [](FrmConsComprobantes& d) {
                           d.CmdAceptar_Click();
                           return d.result();
                       }),
              QString());
}

TEST_F(FrmConsComprobantesTest, PurchaseOrdersJoinTheTickedRowsInListOrder)
{
    run({QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE, FECHA, APROBADO) VALUES "
                        "('OC', 'A1', 'P', 'N', '2024-03-01', 1), ('OC', 'A2', 'P', 'N', '2024-03-01', 1), "
                        "('OC', 'A3', 'P', 'N', '2024-03-01', 1), ('OC', 'A4', 'P', 'N', '2024-03-01', 0)")});
    QString complemento;
    const QString r = consulta(
        QStringLiteral("oc"),
        [](FrmConsComprobantes& d) {
            // A4 has APROBADO 0 and is left out.
            EXPECT_EQ(d.ListView1->ListItems().Count(), 3); // only approved ones
            d.ListView1->ListItems().Item(1)->setChecked(true);
            d.ListView1->ListItems().Item(3)->setChecked(true);
            // Rows 1 and 3 are ticked, and row 2 is selected and accepted.
            return elige(d, 2);
        },
        &complemento);
    // Only the ticked rows are joined, in list order (A3 above A1). The selected A2 is left out.
    EXPECT_EQ(r, QStringLiteral("A3,A1"));
    // The complement comes back as "0" for purchase orders.
    EXPECT_EQ(complemento, QStringLiteral("0"));
}

TEST_F(FrmConsComprobantesTest, SearchNarrowsByTheNumberOverTheName)
{
    cpte(QStringLiteral("SCOT"), QStringLiteral("0001-00000001"), QStringLiteral("Alfa"));
    cpte(QStringLiteral("SCOT"), QStringLiteral("0001-00000002"), QStringLiteral("Beta"));
    cpte(QStringLiteral("SCOT"), QStringLiteral("0001-00000003"), QStringLiteral("50%_off"));
    consulta(QStringLiteral("SCOT"), [](FrmConsComprobantes& d) {
        auto cuenta = [&] { return d.ListView1->ListItems().Count(); };
        EXPECT_EQ(cuenta(), 3);
        d.TxtNombre->setText(QStringLiteral("alf"));
        // With both a name and a number given, the number decides, so "002" finds Beta even though
        // the name says "alf".
        d.TxtNumero->setText(QStringLiteral("002"));
        d.CmdBuscar->click();
        EXPECT_EQ(cuenta(), 1);
        EXPECT_EQ(d.ListView1->ListItems().Item(1)->SubItems(3), QStringLiteral("Beta"));
        // The placeholder text counts as no number, so the name "alf" now selects Alfa.
        d.TxtNumero->setText(QStringLiteral("BUSCAR POR NUMERO..."));
        d.CmdBuscar->click();
        EXPECT_EQ(cuenta(), 1);
        EXPECT_EQ(d.ListView1->ListItems().Item(1)->SubItems(3), QStringLiteral("Alfa"));
        d.TxtNombre->setText(QStringLiteral("%_"));
        d.CmdBuscar->click();
        // Only "50%_off" matches: % and _ are matched literally, not as patterns.
        EXPECT_EQ(cuenta(), 1); // the wildcards match themselves
        d.TxtNombre->setText(QStringLiteral("O'X"));
        d.CmdBuscar->click();
        // A quote in the name is searched for without an error box; the check at the end of the
        // test finds no box at all.
        EXPECT_EQ(cuenta(), 0);
        return 0;
    });
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(FrmConsComprobantesTest, ASearchACloseOrAnAcceptAskedForDuringTheFillWaitForIt)
{
    QStringList valores;
    // 150 vouchers are enough that the fill is still under way when pide runs.
    for (int n = 1; n <= 150; ++n)
        valores << QStringLiteral("('SCOT', '0001-%1', 'C1', 'N', '2024-03-01')").arg(n, 8, 10, QLatin1Char('0'));
    run({QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE, FECHA) VALUES ") + valores.join(',')});
    int pedidos = 0;
    FrmConsComprobantes* abierto = nullptr;
    // Runs once the first fill has rows and lets window events through.
    std::function<void()> pide = [&] {
        if (abierto->ListView1->ListItems().Count() == 0)
            return QTimer::singleShot(0, abierto, pide);
        abierto->TxtNumero->setText(QStringLiteral("00000007"));
        abierto->CmdBuscar->click();
        abierto->close();
        abierto->CmdAceptar_Click();
        ++pedidos;
    };
    // This factory replaces the fixture's for this test only; the destructor still restores the
    // factory saved before the test.
    vouchers::RegistraConsultaComprobantes([&] {
        auto d = std::make_unique<FrmConsComprobantes>(nullptr, std::make_unique<MedidaFija>());
        abierto = d.get();
        QTimer::singleShot(0, abierto, pide);
        return d;
    });
    const QString r = consulta(QStringLiteral("SCOT"), [&](FrmConsComprobantes& d) {
        // The played callback runs after pide ran exactly once. The list then holds all 150 rows,
        // the oldest at the bottom.
        EXPECT_EQ(pedidos, 1);
        EXPECT_EQ(d.ListView1->ListItems().Count(), 150);
        EXPECT_EQ(d.ListView1->ListItems().Item(150)->SubItems(1), QStringLiteral("0001-00000001"));
        return elige(d, 2);
    });
    // Row 2 of the newest-first list is number 149.
    EXPECT_EQ(r, QStringLiteral("0001-00000149"));
}

TEST_F(FrmConsComprobantesTest, AStatementThatFailsIsReportedOnce)
{
    // With the table dropped, every voucher statement fails.
    run({QStringLiteral("DROP TABLE V_MV_CPTE")});
    m_prompts.answer(ui::answer::vbOK);
    // The answer comes back empty.
    EXPECT_EQ(consulta(QStringLiteral("SCOT"), [](FrmConsComprobantes& d) { return d.ListView1->ListItems().Count(); }),
              QString());
    // The failure is reported in a single box.
    EXPECT_EQ(m_prompts.boxes().size(), 1u);
}

} // namespace
