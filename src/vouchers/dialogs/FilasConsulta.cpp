/*
 * Turns the record an open recordset stands on into one list row: its column texts, an image key
 * and whether to add it. The constructor settles the field positions (Lectura), the layout group
 * taken from the query kind and three TC flags, all once. fila() then builds a row by the group's
 * method for whatever record is current when it is called. Fields are found by name, so a
 * statement that selects fewer fields still yields rows, with empty texts in their place. Two
 * caches last for the whole fill: formatted date texts per pattern and supplier names per account.
 */
#include "vouchers/dialogs/FilasConsulta.h"

#include "numbering/TipoEnLista.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/ValueText.h"
#include "platform/win/Regional.h"

#include <QDateTime>

namespace vouchers::dialogs {

using numbering::TipoEnLista;

namespace {

// Accepts a date in several shapes: a date value, an ISO text, or a text whose first ten
// characters are an ISO date, taken at midnight. Anything else gives an invalid result.
QDateTime fechaHora(const QVariant& v)
{
    QDateTime dt = v.toDateTime();
    if (!dt.isValid())
        dt = QDateTime::fromString(v.toString(), Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(v.toString().left(10), Qt::ISODate), QTime(0, 0));
    return dt;
}

// The fields of the open statement, found by name once per fill; a field
// the statement variant does not select (place -1) reads as an empty value.
class Campos {
public:
    explicit Campos(const ado::Recordset& rs) : m_rs(rs)
    {
        // Names are upper-cased, so lugar finds a field whatever the case of its name.
        for (int i = rs.fields().Count() - 1; i >= 0; --i)
            m_indices.insert(rs.fields().Item(i).Name().toUpper(), i); // the first of a repeated name wins
    }
    int lugar(const QString& nombre) const { return m_indices.value(nombre.toUpper(), -1); }

    QVariant valor(int lugar) const
    {
        // A field that is absent reads as an empty text rather than a null, and vacio treats that
        // as empty.
        return lugar < 0 ? QVariant(QString()) : startup::gUtil().ValorCampo(m_rs[lugar]);
    }
    // The value as ValorCampo reads it, as text; a text field is read
    // without a QVariant.
    QString texto(int lugar) const { return lugar < 0 ? QString() : m_rs[lugar].Text(); }
    // An amount as a list writes numbers (vb::TextForm::List); a text stays
    // as stored.
    QString comoImporte(int lugar) const { return vb::ValueText(valor(lugar), vb::TextForm::List); }
    // A date in the regional short form; a text that is no date stays as
    // stored.
    QString comoFechaRegional(int lugar) const
    {
        const QVariant v = valor(lugar);
        if (vacio(v))
            return {};
        const QDateTime dt = fechaHora(v);
        // A valid date loses its time and is written in the regional short form.
        return dt.isValid() ? win::dateText(QVariant(dt.date())) : v.toString();
    }
    bool verdadero(int lugar) const
    {
        const QVariant v = valor(lugar);
        // Booleans and integers are judged by value, anything else by its text. For example, "-1"
        // and "S" are true, while "0", "" and "FALSE" are false.
        switch (v.typeId()) {
        case QMetaType::Bool:
            return v.toBool();
        case QMetaType::Int:
        case QMetaType::LongLong:
            return v.toLongLong() != 0;
        default:
            break;
        }
        const QString t = v.toString();
        return !t.isEmpty() && t != QLatin1String("0") && !vb::SameText(t, u"false");
    }
    // Null, or a text of blanks; a date or a number is never empty.
    static bool vacio(const QVariant& v)
    {
        return v.typeId() == QMetaType::QString ? vb::Trim(v.toString()).isEmpty() : v.isNull();
    }

private:
    const ado::Recordset& m_rs;
    QHash<QString, int> m_indices;
};

// The date texts of one fill in one pattern: a date repeated down the list
// is formatted once.
class TextosFecha {
public:
    explicit TextosFecha(QString patron) : m_patron(std::move(patron)) {}
    QString operator()(const QVariant& v)
    {
        // Values that are not QDateTime are formatted on every call; only QDateTime values are
        // cached.
        if (v.typeId() != QMetaType::QDateTime)
            return formatea(v);
        // Keyed by the day and time the value shows: hashing the QDateTime
        // itself would convert every value to UTC.
        const QDateTime fecha = v.toDateTime();
        // Example: day number J at noon gives J × 86,400,000 + 43,200,000, the same key for every
        // value that shows that day and time.
        const qint64 clave = fecha.date().toJulianDay() * kMsPorDia + fecha.time().msecsSinceStartOfDay();
        auto hecho = m_hechos.constFind(clave);
        if (hecho == m_hechos.cend())
            hecho = m_hechos.insert(clave, formatea(v));
        return *hecho;
    }

private:
    static constexpr qint64 kMsPorDia = 24 * 60 * 60 * 1000;

    QString formatea(const QVariant& v) const
    {
        // An empty text gives an empty result; a text that does not parse is returned as stored.
        if (v.toString().isEmpty())
            return {};
        const QDateTime dt = fechaHora(v);
        return dt.isValid() ? vb::Format(dt, m_patron) : v.toString();
    }

    QString m_patron;
    QHash<qint64, QString> m_hechos;
};

} // namespace

// What a fill reads, settled before its first row.
struct FilasConsulta::Lectura {
    // Members are initialised in declaration order, so c must stay first: every position below is
    // looked up through it.
    explicit Lectura(const ado::Recordset& rs) : c(rs) {}

    const Campos c;
    // The short-date pattern is read once per fill.
    TextosFecha fechaCorta{startup::FmtFecha()};
    // Recording times are written with seconds.
    TextosFecha fechaGrabacion{QStringLiteral("dd/mm/yyyy hh:mm:ss")};
    const int fecha = c.lugar(QStringLiteral("fecha"));
    const int idComprobante = c.lugar(QStringLiteral("IdComprobante"));
    const int idComplemento = c.lugar(QStringLiteral("IdComplemento"));
    const int cuentaProveedor = c.lugar(QStringLiteral("CuentaProveedor"));
    const int id = c.lugar(QStringLiteral("Id"));
    const int fechaEnviado = c.lugar(QStringLiteral("FECHAENVIADO"));
    const int fechaRecibido = c.lugar(QStringLiteral("FECHARECIBIDO"));
    const int cuenta = c.lugar(QStringLiteral("Cuenta"));
    const int nombre = c.lugar(QStringLiteral("Nombre"));
    const int importe = c.lugar(QStringLiteral("importe"));
    const int anulada = c.lugar(QStringLiteral("Anulada"));
    const int sucursal = c.lugar(QStringLiteral("Sucursal"));
    const int numero = c.lugar(QStringLiteral("Numero"));
    const int letra = c.lugar(QStringLiteral("letra"));
    const int detalle = c.lugar(QStringLiteral("Detalle"));
    const int comentarios = c.lugar(QStringLiteral("comentarios"));
    const int garantia = c.lugar(QStringLiteral("Garantia"));
    const int recepcion = c.lugar(CampoRecepcion);
    const int fechaHoraGrabacion = c.lugar(QStringLiteral("FechaHora_Grabacion"));
    const int observaciones = c.lugar(QStringLiteral("Observaciones"));
    const int aprobado = c.lugar(QStringLiteral("APROBADO"));
    const int fechaPreparacion = c.lugar(QStringLiteral("FechaPreparacion"));
    const int tc = c.lugar(QStringLiteral("TC"));

    QString textoFecha() { return fechaCorta(c.valor(fecha)); }
};

// The three flags depend only on the query kind, so they are computed once here rather than for
// each row.
FilasConsulta::FilasConsulta(const ado::Recordset& rs, const TipoConsulta& tipo)
    : m_lee(std::make_unique<Lectura>(rs)), m_tipo(tipo), m_grupo(grupoDe(tipo)),
      m_conComplemento(TipoEnLista(tipo.TC, {u"OT", u"FC", u"NP"})), m_conObservaciones(TipoEnLista(tipo.TC, {u"NP", u"FC", u"RM"})),
      m_pedidosAbiertos(tipo.Pendiente && TipoEnLista(tipo.TC, {u"NP"}))
{
}

FilasConsulta::~FilasConsulta() = default;

FilasConsulta::Grupo FilasConsulta::grupoDe(const TipoConsulta& tipo)
{
    const QString& tc = tipo.TC;
    // The checks run in order and the first match decides, so a transport query is group A
    // whatever its TC.
    if (tipo.Transporte)
        return Grupo::A;
    if (TipoEnLista(tc, {u"T3"}))
        return Grupo::B;
    if (TipoEnLista(tc, {u"FCC", u"NCC", u"LNCC", u"NCCP", u"NDC", u"LNDC", u"RMC"}))
        return Grupo::C;
    if (TipoEnLista(tc, {u"NCPE", u"NDPR"}))
        return Grupo::D;
    if (TipoEnLista(tc, {u"PR"}))
        return Grupo::E;
    if (TipoEnLista(tc, {u"OC"}))
        return Grupo::F;
    // Any TC not listed above falls to the general layout.
    return Grupo::G;
}

std::optional<FilaConsulta> FilasConsulta::fila()
{
    FilaConsulta f;
    f.textos.reserve(7);
    switch (m_grupo) {
    case Grupo::A:
        transporte(f);
        break;
    case Grupo::B:
        t3(f);
        break;
    case Grupo::C:
        compras(f);
        break;
    case Grupo::D:
        // Only this group can drop a row: when the supplier name cannot be read, no row is
        // produced.
        if (!asientos(f))
            return std::nullopt;
        break;
    case Grupo::E:
        presupuestos(f);
        break;
    case Grupo::F:
        ordenesCompra(f);
        break;
    case Grupo::G:
        general(f);
        break;
    }
    return f;
}

void FilasConsulta::transporte(FilaConsulta& f)
{
    Lectura& l = *m_lee;
    // The first column is left empty.
    f.textos = {QString(), l.c.texto(l.idComprobante), l.c.texto(l.idComplemento), l.textoFecha(),
                l.c.texto(l.cuentaProveedor)};
}

void FilasConsulta::t3(FilaConsulta& f)
{
    Lectura& l = *m_lee;
    // The sent and received dates use the regional short form; the fecha column uses the fill's
    // own pattern.
    f.textos = {l.c.texto(l.id), l.textoFecha(), l.c.texto(l.idComprobante), l.c.texto(l.idComplemento),
                l.c.comoFechaRegional(l.fechaEnviado), l.c.comoFechaRegional(l.fechaRecibido)};
}

void FilasConsulta::compras(FilaConsulta& f)
{
    Lectura& l = *m_lee;
    f.textos = {l.textoFecha(), l.c.texto(l.idComprobante), l.c.texto(l.cuenta), l.c.texto(l.nombre),
                l.c.comoImporte(l.importe)};
    // A voided record shows "Anulado" instead of its TC.
    f.imagen = l.c.verdadero(l.anulada) ? QStringLiteral("Anulado") : m_tipo.TC;
}

bool FilasConsulta::asientos(FilaConsulta& f)
{
    Lectura& l = *m_lee;
    const QString cuenta = l.c.texto(l.cuenta);
    const std::optional<QString> nombre = proveedor(cuenta);
    if (!nombre)
        return false;
    // Branch, number and letter are joined without separators into one column.
    f.textos = {l.textoFecha(), l.c.texto(l.sucursal) + l.c.texto(l.numero) + l.c.texto(l.letra), cuenta,
                *nombre, l.c.texto(l.detalle), l.c.comoImporte(l.importe)};
    f.imagen = m_tipo.TC;
    return true;
}

std::optional<QString> FilasConsulta::proveedor(const QString& cuenta)
{
    // Names are cached per account, so an account repeated down the list reads the table only
    // once.
    auto hecho = m_proveedores.constFind(cuenta);
    if (hecho == m_proveedores.cend()) {
        const db::DatoLeido nombre =
            startup::gDB().DatosTabla(QStringLiteral("VT_PROVEEDORES"), cuenta, QStringLiteral("RAZON_SOCIAL"));
        // A failed read is not cached, so the next row with the same account tries the table
        // again.
        if (nombre.fallido())
            return std::nullopt;
        hecho = m_proveedores.insert(cuenta, nombre.valor.toString());
    }
    return *hecho;
}

void FilasConsulta::presupuestos(FilaConsulta& f)
{
    Lectura& l = *m_lee;
    // The fourth column stays empty.
    f.textos = {l.textoFecha(), l.c.texto(l.idComprobante), l.c.texto(l.nombre), QString(),
                l.c.texto(l.comentarios), l.c.comoImporte(l.importe)};
    f.imagen = l.c.verdadero(l.anulada) ? QStringLiteral("Anulado") : QStringLiteral("PR");
}

void FilasConsulta::ordenesCompra(FilaConsulta& f)
{
    Lectura& l = *m_lee;
    // Account and name share one column, separated by a space.
    f.textos = {l.textoFecha(), l.c.texto(l.cuenta) + QLatin1Char(' ') + l.c.texto(l.nombre),
                l.c.texto(l.idComprobante), l.c.comoImporte(l.importe), l.c.texto(l.comentarios), l.c.texto(l.recepcion)};
    // Voided takes precedence over the guarantee mark.
    if (l.c.verdadero(l.anulada))
        f.imagen = QStringLiteral("Anulado");
    else
        f.imagen = l.c.verdadero(l.garantia) ? QStringLiteral("OCG") : QStringLiteral("OC");
}

void FilasConsulta::general(FilaConsulta& f)
{
    Lectura& l = *m_lee;
    const QVariant grabacion = l.c.valor(l.fechaHoraGrabacion);
    // When the recording timestamp is present it replaces the date, with seconds; otherwise the
    // short date is used. Without the OT/FC/NP flag, the complement column is still written,
    // empty.
    f.textos << (Campos::vacio(grabacion) ? l.textoFecha() : l.fechaGrabacion(grabacion)) << l.c.texto(l.idComprobante) << (m_conComplemento ? l.c.texto(l.idComplemento) : QString())
             << l.c.texto(l.nombre);
    // Observations add a column only for NP, FC and RM, so those rows carry one more text.
    if (m_conObservaciones)
        f.textos << l.c.texto(l.observaciones);
    f.textos << l.c.comoImporte(l.importe);
    f.imagen = m_tipo.TC;
    if (l.c.verdadero(l.anulada))
        f.imagen = QStringLiteral("Anulado");
    // This is checked after Anulado, so a record that is both approved and voided shows
    // "Aprobado".
    if (l.c.verdadero(l.aprobado))
        f.imagen = QStringLiteral("Aprobado");
    // The remaining steps apply only to pending NP queries.
    if (!m_pedidosAbiertos)
        return;
    const bool preparada = !l.c.texto(l.fechaPreparacion).isEmpty();
    // A record whose own TC is NP and has no preparation date is left out. Any prepared record
    // shows "Aprobado".
    if (TipoEnLista(l.c.texto(l.tc), {u"NP"}) && !preparada)
        f.agregar = false;
    else if (preparada)
        f.imagen = QStringLiteral("Aprobado");
}

} // namespace vouchers::dialogs
