#include "vouchers/loading/FilaGuardada.h"

#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/Strings.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace vouchers {

namespace {

// Whole numbers a double holds exactly, and whole amounts.
constexpr qint64 kEnteroExacto = qint64(1) << 53;
constexpr qint64 kMonedaEntera = std::numeric_limits<qint64>::max() / 10000;

// Whether the shortest decimal form of a finite number has at most
// `decimales` decimals. Util.ValorDoble reads a number through its text of
// ten decimals, and Util.ValorMoneda rounds that text to four: for such a
// number the text gives back the number itself.
bool decimalesHasta(double numero, int decimales)
{
    if (!(std::abs(numero) < 1e15))
        return false;
    std::array<char, 48> texto;
    const std::to_chars_result escrito =
        std::to_chars(texto.data(), texto.data() + texto.size(), numero, std::chars_format::fixed);
    const char* const punto = std::find(texto.data(), escrito.ptr, '.');
    return escrito.ptr - punto <= decimales + 1;
}

} // namespace

QString textoDe(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    if (valor.typeId() == QMetaType::QString)
        return valor.toString();
    return startup::gUtil().EsNumero(valor) ? vb::CStr(valor.toDouble()) : valor.toString();
}

double numeroDe(const QVariant& valor)
{
    dravont2::Util& util = startup::gUtil();
    // A stored number is read through its fixed text, which for a number
    // depends on its value alone.
    return util.EsNumero(valor) ? util.ValorDoble(valor.toDouble()) : util.ValorDoble(valor);
}

vb::Currency monedaDe(const QVariant& valor)
{
    return startup::gUtil().ValorMoneda(valor);
}

bool marcaDe(const QVariant& valor)
{
    if (valor.isNull())
        return false;
    // A bit answers as its text, "true" or "false", would.
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool();
    return startup::gUtil().EsNumero(valor) ? valor.toDouble() != 0 : startup::TextoABooleano(valor.toString(), false);
}

QString textoDe(const ado::Field& campo)
{
    switch (campo.Cell().kind) {
    case ado::ResultRows::Kind::Null:
        return {};
    case ado::ResultRows::Kind::Text:
        return campo.Text();
    default:
        return textoDe(campo.Value());
    }
}

double numeroDe(const ado::Field& campo)
{
    const ado::ResultRows::CellValue celda = campo.Cell();
    switch (celda.kind) {
    case ado::ResultRows::Kind::Null:
        return 0;
    case ado::ResultRows::Kind::Int:
    case ado::ResultRows::Kind::BigInt:
        if (std::abs(celda.integer) < kEnteroExacto)
            return double(celda.integer);
        break;
    case ado::ResultRows::Kind::Double:
        if (decimalesHasta(celda.real, 10))
            return celda.real;
        break;
    default:
        break;
    }
    return numeroDe(campo.Value());
}

vb::Currency monedaDe(const ado::Field& campo)
{
    const ado::ResultRows::CellValue celda = campo.Cell();
    switch (celda.kind) {
    case ado::ResultRows::Kind::Null:
        return {};
    case ado::ResultRows::Kind::Int:
    case ado::ResultRows::Kind::BigInt:
        if (std::abs(celda.integer) <= kMonedaEntera)
            return vb::Currency::fromScaled(celda.integer * 10000);
        break;
    case ado::ResultRows::Kind::Double:
        if (const std::optional<vb::Currency> exacta = monedaExacta(celda.real))
            return *exacta;
        break;
    default:
        break;
    }
    return monedaDe(campo.Value());
}

bool marcaDe(const ado::Field& campo)
{
    const ado::ResultRows::CellValue celda = campo.Cell();
    switch (celda.kind) {
    case ado::ResultRows::Kind::Null:
        return false;
    case ado::ResultRows::Kind::Int:
    case ado::ResultRows::Kind::BigInt:
    case ado::ResultRows::Kind::Bool:
        return celda.integer != 0;
    case ado::ResultRows::Kind::Double:
        return celda.real != 0;
    default:
        return marcaDe(campo.Value());
    }
}

std::optional<vb::Currency> monedaExacta(double numero)
{
    // Far below the point where a number's ten-decimal text, or its fifteen
    // digits, could round otherwise than its shortest form.
    if (!(std::abs(numero) < 1e9))
        return std::nullopt;
    // The number is the nearest to a decimal of four places exactly when
    // that decimal, divided back, gives it: its shortest form then has at
    // most four decimals, found without writing it.
    const qint64 escalado = std::llround(numero * 10000);
    if (double(escalado) / 10000 != numero)
        return std::nullopt;
    return vb::Currency::fromScaled(escalado);
}

void FilaGuardada::abierto()
{
    QVector<ado::ColumnInfo> columnas = m_rs->fields().list();
    // Recordsets of one result share their column list: the comparison ends
    // at once for them.
    if (columnas == m_columnas)
        return;
    m_columnas = std::move(columnas);
    m_posiciones.fill(kSinBuscar);
}

void FilaGuardada::lee(const ado::Recordset& rs)
{
    m_rs = &rs;
    abierto();
}

ado::Field FilaGuardada::campo(Campo campo) const
{
    int& posicion = m_posiciones[std::size_t(campo)];
    if (posicion == kSinBuscar)
        posicion = m_rs->fields().indexOf(nombre(campo));
    return posicion >= 0 ? (*m_rs)[posicion] : (*m_rs)[nombre(campo)];
}

ado::Field FilaGuardada::campo(const QString& nombre) const
{
    return (*m_rs)[nombre];
}

} // namespace vouchers
