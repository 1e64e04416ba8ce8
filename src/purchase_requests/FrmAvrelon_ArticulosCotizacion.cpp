// The quote builder: the article list of the quote request being prepared,
// fed by the ticks of the request list, and its provider list.
#include "purchase_requests/FrmAvrelon.h"
#include "purchase_requests/ColumnasListas.h"
#include "purchase_requests/LineasPendientes.h"

#include "lookups/BuscaArticulo.h"
#include "numbering/NumberingText.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/ListView.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/BusyGuard.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/win/Regional.h"

#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

namespace purchase_requests {

namespace {

using controls::ListItem;

const QString kVarios = QStringLiteral("VARIOS         ");

QString cantidadTexto(vb::Currency cantidad)
{
    return startup::FmtMoneda(cantidad.toString(win::regional().decimalSeparator), -1, false);
}

vb::Currency cantidadDe(const QString& texto)
{
    return startup::gUtil().ValorMoneda(texto);
}

// Accounts are the same whatever their blanks around and their case.
bool mismaCuenta(const QString& una, const QString& otra)
{
    return vb::SameText(vb::Trim(una), vb::Trim(otra));
}

QString marcaDe(const ColumnasLista& columnas, const ListItem* fila, bool porArticulos)
{
    return porArticulos ? ProcedenciaCotizacion::marcaArticulo(columnas.texto(fila, kColCodigo),
                                                               columnas.texto(fila, kColDescripcion),
                                                               columnas.texto(fila, kColUniMed))
                        : ProcedenciaCotizacion::marcaSolicitud(columnas.texto(fila, kColNroSolicitud));
}

} // namespace

void FrmAvrelon::ColumnasArticulosCotizacion()
{
    mColArticulosCotizacion.arma(LvwArt, true);
    ajustaColumnasArticulos();
    // The list starts afresh: nothing of the request list feeds it any more.
    desmarcaSolicitudes();
}

void FrmAvrelon::desmarcaSolicitudes()
{
    mProcedencia.limpia();
    for (int i = 1; i <= LvwCab->ListItems().Count(); ++i)
        LvwCab->ListItems().Item(i)->setChecked(false);
    bloqueaVista(false);
}

// While rows are ticked only the current view's option stays enabled.
void FrmAvrelon::bloqueaVista(bool bloquea)
{
    optUsuarios->setEnabled(!bloquea || optUsuarios->isChecked());
    optArticulos->setEnabled(!bloquea || optArticulos->isChecked());
}

void FrmAvrelon::RestauraMarcas()
{
    if (mProcedencia.marcas().isEmpty())
        return;
    const bool porArticulos = optArticulos->isChecked();
    const ColumnasLista& columnas = columnasDe(LvwCab);
    for (int i = 1; i <= LvwCab->ListItems().Count(); ++i) {
        ListItem* fila = LvwCab->ListItems().Item(i);
        if (mProcedencia.marcada(marcaDe(columnas, fila, porArticulos)))
            fila->setChecked(true);
    }
    bloqueaVista(true);
}

void FrmAvrelon::LvwCab_ItemCheck(ListItem* Item)
{
    const QString marca = marcaDe(columnasDe(LvwCab), Item, optArticulos->isChecked());
    // A tick while a merge lets events run is refused; a tick the builder
    // already holds (or an untick it never had) adds nothing.
    if (ui::BusyGuard::busy(this) || mProcedencia.marcada(marca) == Item->Checked()) {
        Item->setChecked(mProcedencia.marcada(marca));
        return;
    }
    const bool marcada = Item->Checked();
    mProcedencia.marca(marca, marcada);
    vb::StepRunner pasos(vb::OnError::Report,
                         [this](const vb::VbError& e) { return MuestraError(e, QStringLiteral("LvwCab_ItemCheck")); });
    // 1. The row is selected and its detail shown.
    pasos.run({[&] {
        LvwCab->setSelectedItem(Item);
        LvwCab_ItemClick(Item);
    }});
    if (!marcada) {
        quitaMarcada(marca, pasos);
        return;
    }
    // 2. The view is locked while rows are ticked.
    bloqueaVista(true);
    // 3. The row's articles are merged; a merge a failed read stopped takes
    // back what the row brought, and the row is not ticked.
    const bool fusionada = optArticulos->isChecked() ? fusionaFilaDeArticulo(Item, marca, pasos)
                                                     : fusionaSolicitud(Item, marca, pasos);
    if (fusionada)
        return;
    mProcedencia.marca(marca, false);
    Item->setChecked(false);
    quitaMarcada(marca, pasos);
}

// The ticked article row is the one source article. Its quantity comes from
// the pending lines read now, which are the lines the save takes; a row
// whose lines are gone gives nothing.
bool FrmAvrelon::fusionaFilaDeArticulo(ListItem* Item, const QString& marca, vb::StepRunner& pasos)
{
    return pasos.run({[&] {
        const QString codigo = celda(Item, kColCodigo);
        const QString descripcion = celda(Item, kColDescripcion);
        const QString unidad = celda(Item, kColUniMed);
        LineasPendientes lineas = lineasDeArticulo(startup::gDB().gCnn(), codigo, descripcion, unidad);
        if (lineas.ids.empty())
            return;
        fusionaArticulo(Aporte{marca, {}, {}, codigo, descripcion, unidad, lineas.cantidad, std::move(lineas.ids)},
                        celda(Item, kColMarca), celda(Item, kColPresentacion), false);
    }});
}

// Every detail row of the ticked request is a source article, with the
// pending lines of that request behind it; events run between two rows.
bool FrmAvrelon::fusionaSolicitud(ListItem* Item, const QString& marca, vb::StepRunner& pasos)
{
    // The detail is read first: the events let run in between may lay the
    // window out again, which empties the lower list.
    const QString nroSolicitud = celda(Item, kColNroSolicitud);
    QHash<QString, LineasPendientes> lineas;
    if (!pasos.run({[&] { lineas = lineasDeSolicitud(startup::gDB().gCnn(), nroSolicitud); }}))
        return false;
    std::vector<Aporte> aportes;
    for (int i = 1; i <= LvwDet->ListItems().Count(); ++i) {
        ListItem* d = LvwDet->ListItems().Item(i);
        const auto deLaFila = lineas.constFind(
            claveLinea(celda(d, kColCodigo), celda(d, kColDescripcion), celda(d, kColUniMed)));
        if (deLaFila == lineas.constEnd())
            continue;
        aportes.push_back(Aporte{marca, nroSolicitud, celda(Item, kColUsuario), celda(d, kColCodigo),
                                 celda(d, kColDescripcion), celda(d, kColUniMed), deLaFila->cantidad,
                                 deLaFila->ids});
    }
    ui::BusyGuard ocupada(this);
    for (const Aporte& aporte : aportes) {
        if (!pasos.run({[&] { fusionaArticulo(aporte, QString(), QString(), true); }}))
            return false;
        if (!ocupada.letEventsRun())
            return true;
    }
    return true;
}

// An untick: what the row brought comes off, the lower list is laid out
// afresh and, once no row is ticked, the view lock is released.
void FrmAvrelon::quitaMarcada(const QString& marca, vb::StepRunner& pasos)
{
    pasos.run({
        [&] { quitaAportes(mProcedencia.quita(marca)); },
        [&] { columnasDeVista(LvwDet, false); },
        [&] {
            if (!mProcedencia.marcas().isEmpty())
                return;
            bloqueaVista(false);
            lblDet->setText(QStringLiteral("Detalle de Solicitud de Compra"));
        },
    });
}

// One source article into the quote: its row (found by code and description,
// letter case ignored) moves to the end, unticked, with the quantities summed.
void FrmAvrelon::fusionaArticulo(const Aporte& aporte, const QString& marca, const QString& presentacion,
                                 bool buscaArticulo)
{
    const QString clave = ProcedenciaCotizacion::claveArticulo(aporte.codigo, aporte.descripcion);
    // Read before the list changes: a failed read leaves the quote as it was.
    QString cuenta = proveedorDe(aporte.codigo);
    const FichaArticulo ficha = buscaArticulo ? fichaDe(articuloGrabado(aporte.codigo)) : FichaArticulo{};
    vb::Currency total = aporte.cantidad;
    if (ListItem* previa = mProcedencia.fila(clave)) {
        total += cantidadDe(celda(previa, kColCantidad));
        LvwArt->ListItems().Remove(previa);
    }
    ListItem* fila = LvwArt->ListItems().Add();
    mProcedencia.ponFila(clave, fila);
    mProcedencia.agrega(clave, aporte);
    mColArticulosCotizacion.ponTexto(fila, kColCodigo, aporte.codigo);
    mColArticulosCotizacion.ponTexto(fila, kColDescripcion, aporte.descripcion);
    mColArticulosCotizacion.ponTexto(fila, kColCantidad, cantidadTexto(total));
    if (!buscaArticulo) {
        mColArticulosCotizacion.ponTexto(fila, kColMarca, marca);
        mColArticulosCotizacion.ponTexto(fila, kColPresentacion, presentacion);
    } else {
        mColArticulosCotizacion.ponTexto(fila, kColUniMed, aporte.unidad);
        ponFicha(fila, ficha);
    }
    AgregaProveedor(cuenta);
}

// The article a request line stores, read by its code as it stands: a
// stored code is never a typed form ("3*AB" is the article "3*AB", not three
// of "AB").
lookups::ArticuloHallado FrmAvrelon::articuloGrabado(const QString& codigo)
{
    lookups::ArticuloHallado hallado;
    hallado.rs = std::make_unique<ado::Recordset>();
    QString sentencia = QStringLiteral("SELECT * FROM V_MA_ARTICULOS with(nolock)  WHERE IDARTICULO = ?");
    hallado.lectura = startup::gDB().AbrirRecordset(sentencia, *hallado.rs, nullptr, ado::adOpenForwardOnly,
                                                    ado::adLockReadOnly, ado::adCmdUnspecified, true,
                                                    {startup::gUtil().FormateaCodigo(codigo, 25)});
    return hallado;
}

// Brand and presentation of the article found; empty when none was. A read
// that failed raises numbering::LecturaFallida.
FrmAvrelon::FichaArticulo FrmAvrelon::fichaDe(lookups::ArticuloHallado hallado)
{
    if (hallado.lectura == db::Lectura::Fallida)
        throw numbering::LecturaFallida();
    if (hallado.lectura == db::Lectura::SinFilas)
        return {};
    mRsArticulo = std::move(hallado.rs);
    dravont2::Util& util = startup::gUtil();
    const db::DatoLeido marca = startup::gDB().DatosTabla(
        QStringLiteral("V_TA_TIPOARTICULO"), util.ValorCampo((*mRsArticulo)[QStringLiteral("idTipo")]).toString(),
        QStringLiteral("DESCRIPCION"), QStringLiteral("IDTIPO"));
    if (marca.fallido())
        throw numbering::LecturaFallida();
    return {util.ValorCampo((*mRsArticulo)[QStringLiteral("Presentacion")]).toString(), marca.valor.toString()};
}

void FrmAvrelon::ponFicha(ListItem* fila, const FichaArticulo& ficha)
{
    mColArticulosCotizacion.ponTexto(fila, kColPresentacion, ficha.presentacion);
    mColArticulosCotizacion.ponTexto(fila, kColMarca, ficha.marca);
}

void FrmAvrelon::completaArticulo(ListItem* fila, const QString& codigo)
{
    ponFicha(fila, fichaDe(lookups::BuscaArticulo(codigo)));
}

// What each article had from an unticked row comes off its row; a remainder
// above 0 goes back at the end with code, description and quantity only.
void FrmAvrelon::quitaAportes(const std::vector<ProcedenciaCotizacion::Resto>& restos)
{
    for (const ProcedenciaCotizacion::Resto& resto : restos) {
        ListItem* fila = mProcedencia.fila(resto.clave);
        if (!fila)
            continue;
        const vb::Currency queda = cantidadDe(celda(fila, kColCantidad)) - resto.quitado;
        const QString codigo = celda(fila, kColCodigo);
        const QString descripcion = celda(fila, kColDescripcion);
        LvwArt->ListItems().Remove(fila);
        if (queda <= vb::Currency()) {
            mProcedencia.olvida(resto.clave);
            continue;
        }
        ListItem* nueva = LvwArt->ListItems().Add();
        mProcedencia.ponFila(resto.clave, nueva);
        mColArticulosCotizacion.ponTexto(nueva, kColCodigo, codigo);
        mColArticulosCotizacion.ponTexto(nueva, kColDescripcion, descripcion);
        mColArticulosCotizacion.ponTexto(nueva, kColCantidad, cantidadTexto(queda));
        QString cuenta = proveedorDe(codigo);
        AgregaProveedor(cuenta);
    }
}

// The article's provider account, "" when it has none; a read that failed
// (its box has been shown) raises numbering::LecturaFallida. The code is
// bound, so every look-up of the builder runs one statement the connection
// keeps prepared.
QString FrmAvrelon::proveedorDe(const QString& codigo)
{
    db::DB_Dll& db = startup::gDB();
    dravont2::Util& util = startup::gUtil();
    QString sentencia = QStringLiteral("SELECT TOP 1 CUENTAPROVEEDOR FROM V_MA_ARTICULOS with(nolock)  "
                                       "WHERE LTRIM(RTRIM(IDARTICULO)) = ?");
    ado::Recordset rs;
    const db::Lectura lectura = db.AbrirRecordset(sentencia, rs, nullptr, ado::adOpenForwardOnly,
                                                  ado::adLockReadOnly, ado::adCmdUnspecified, true,
                                                  {vb::Trim(util.FormateaCodigo(codigo, 25))});
    if (lectura == db::Lectura::Fallida)
        throw numbering::LecturaFallida();
    const QString cuenta = lectura == db::Lectura::SinFilas ? QString() : util.ValorCampo(rs[QStringLiteral("CUENTAPROVEEDOR")]).toString();
    db.CierraRecordset(rs);
    return cuenta;
}

// One line per provider: the account (its own data, so choosing the line
// gives exactly the account whatever its width), 10 blanks and the name. A
// name that could not be read adds no line and raises numbering::LecturaFallida.
void FrmAvrelon::AgregaProveedor(QString& Cuenta)
{
    QString nombre;
    bool nueva = true;
    bool fallida = false;
    vb::StepRunner(vb::OnError::Skip).run({
        [&] {
            if (vb::Trim(Cuenta).isEmpty())
                Cuenta = kVarios;
        },
        [&] {
            for (int i = 0; i < LstPro->count() && nueva; ++i)
                nueva = !mismaCuenta(LstPro->item(i)->data(Qt::UserRole).toString(), Cuenta);
        },
        [&] {
            if (!nueva)
                return;
            const db::DatoLeido dato = startup::gDB().DatosTabla(QStringLiteral("vt_proveedores"), Cuenta,
                                                                 QStringLiteral("razon_social"), QStringLiteral("Codigo"));
            fallida = dato.fallido();
            nueva = !fallida;
            nombre = dato.valor.toString();
        },
        [&] {
            if (!nueva)
                return;
            auto* linea = new QListWidgetItem(Cuenta.leftJustified(15) + QString(10, QLatin1Char(' ')) + nombre);
            linea->setData(Qt::UserRole, Cuenta);
            LstPro->addItem(linea);
        },
    });
    if (fallida)
        throw numbering::LecturaFallida();
}

void FrmAvrelon::LstPro_Click()
{
    QListWidgetItem* linea = LstPro->currentItem();
    if (!linea)
        return;
    const int indice = IndiceCampo(QStringLiteral("CUENTA"));
    TxtFields[indice]->setText(linea->data(Qt::UserRole).toString());
    // Choosing a line ticks its provider's articles even when the header
    // already holds that provider.
    mCuentaMarcada.clear();
    int tecla = controls::vbkey::Return;
    TxtFields_KeyDown(indice, tecla, 0);
}

void FrmAvrelon::MarcaArticulosDelProveedor(const QString& Cuenta)
{
    // A loaded quote request keeps its ticks.
    if (!mCotizacionCargada.isEmpty())
        return;
    mCuentaMarcada = vb::Trim(Cuenta);
    const int filas = LvwArt->ListItems().Count();
    for (int i = 1; i <= filas; ++i) {
        ListItem* fila = LvwArt->ListItems().Item(i);
        fila->setChecked(mismaCuenta(proveedorDe(celda(fila, kColCodigo)), Cuenta));
    }
}

bool FrmAvrelon::HayArticulosMarcados()
{
    for (int i = 1; i <= LvwArt->ListItems().Count(); ++i) {
        if (LvwArt->ListItems().Item(i)->Checked())
            return true;
    }
    return false;
}

QString FrmAvrelon::claveDeFila(const ListItem* fila) const
{
    return ProcedenciaCotizacion::claveArticulo(celda(fila, kColCodigo), celda(fila, kColDescripcion));
}

// One pass from the end: the remaining rows keep their order.
void FrmAvrelon::QuitaArticulosMarcados()
{
    for (int i = LvwArt->ListItems().Count(); i >= 1; --i) {
        ListItem* fila = LvwArt->ListItems().Item(i);
        if (!fila->Checked())
            continue;
        mProcedencia.olvida(claveDeFila(fila));
        LvwArt->ListItems().Remove(fila);
    }
}

} // namespace purchase_requests
