/*
 * Reads the extra forms of a typed article code. The object binds references to the caller's code,
 * quantity, amount and lot, and each reading step rewrites them. LeeCodigoBalanza sets the shared
 * state that the later steps read: the sign, the start offset, the unsigned text, the mask row and
 * the length flag. If it finds no scale code, TomaCodigoBalanza, LeeCantidad and LeeImporte change
 * nothing. CalculaDivisor sets the divisor used for quantities and amounts; until it runs, the
 * divisor is 1.
 */
#include "lookups/FormasCodigoArticulo.h"

#include "lookups/ArticulosLeidos.h"
#include "startup/ProgramasSuite.h"

#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "platform/win/Regional.h"
#include "startup/AjustesCargados.h"
#include "startup/GlobalModule.h"

#include <array>

namespace lookups {

QString gMascaraBalanza;
QString gDecimalesBalanza;

// What a mask row does to the quantity and to the amount.
enum class Cantidad { Signo, SinCambio, Peso, CantidadQ };
// SinCambio leaves the amount alone, ConSigno negates it for a negative code, and SinSigno takes
// the read value whatever the sign.
enum class Importe { SinCambio, ConSigno, SinSigno };

// One scale mask. Offsets count from the mask's first character; -1 where
// nothing is read.
struct FilaMascara {
    const char16_t* mascara;
    int codigoDesde, codigoHasta;
    int valorDesde12, valorDesde, valorHasta; // the first start serves a 12-character code
    Cantidad cantidad;
    Importe importe;
    bool exigeLargo; // code and amount taken only from a code of 12 or 13 characters
};

namespace {

using C = Cantidad;
using I = Importe;
// Offsets count from mask character 0. For "0CCCCCPPPPP" the code is characters 1 to 5 and the
// weight is characters 6 to 10. Every row's valorDesde12 equals its valorDesde.
constexpr std::array<FilaMascara, 15> kMascaras{{
    {u"0CCCCCTTTTT", 1, 5, 6, 6, 10, C::Signo, I::ConSigno, true},
    {u"CCCCCTTTTTT", 0, 4, 5, 6, 10, C::Signo, I::ConSigno, true},
    {u"CCCC0TTTTTT", 0, 3, -1, -1, -1, C::Signo, I::SinCambio, false},
    {u"CCCCCCTTTTT", 0, 5, 6, 6, 10, C::Signo, I::SinSigno, false},
    {u"CCCCC0PPPPP", 0, 4, -1, -1, -1, C::SinCambio, I::SinCambio, false},
    {u"CCCCC0QQQQQ", 0, 4, -1, -1, -1, C::SinCambio, I::SinCambio, false},
    {u"CCCCCCPPPPP", 0, 5, 6, 6, 10, C::Peso, I::SinCambio, false},
    {u"CCCCCTTTTT", 1, 5, 6, 6, 10, C::Signo, I::SinSigno, false},
    {u"CCCCTTTTT", 2, 5, 6, 6, 10, C::Signo, I::SinSigno, false},
    {u"CCCCCCQQQQQ", 0, 5, 6, 6, 10, C::CantidadQ, I::SinCambio, false},
    {u"00CCCCPPPPP", 2, 5, 6, 6, 10, C::Peso, I::SinCambio, false},
    {u"00CCCCQQQQQ", 2, 5, 6, 6, 10, C::CantidadQ, I::SinCambio, false},
    {u"0CCCCCPPPPP", 1, 5, 6, 6, 10, C::Peso, I::SinCambio, false},
    {u"0CCCCCQQQQQ", 1, 5, 6, 6, 10, C::CantidadQ, I::SinCambio, false},
    {u"CCCCCPPPPPP", 0, 4, 6, 6, 10, C::Peso, I::SinCambio, false},
}};

// The mask whose quantity is checked against the weight unit after the search.
constexpr const char16_t* kMascaraCantidad = u"0CCCCCQQQQQ";

// A signed decimal number, blanks around it allowed; an empty text is none.
bool esNumero(const QString& texto)
{
    // The text is trimmed first; then one optional sign, digits, and at most one regional decimal
    // separator are allowed. "-12,5" passes with a comma separator. "+" fails, having no digit,
    // and so does "1,2,3", having a second separator.
    const QString t = vb::Trim(texto);
    const QChar separador = win::regional().decimalSeparator;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    bool digitos = false;
    bool conSeparador = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
            digitos = true;
        else if (t[i] == separador && !conSeparador)
            conSeparador = true;
        else
            return false;
    }
    return digitos;
}

// The scale bar codes: 13 digits beginning with "2" (or 14 with "-2"), 12
// beginning with "0" or 13 beginning with "0" or "-0" once trimmed.
bool esCodigoBalanza(const QString& t)
{
    // The two cases starting with "2" test the untrimmed length, and the cases starting with "0"
    // test the trimmed length. Every case must also pass esNumero.
    const qsizetype recortado = vb::Trim(t).size();
    return ((t.size() == 13 && t.startsWith(QLatin1Char('2')))
            || (t.size() == 14 && t.startsWith(QLatin1String("-2")))
            || (recortado == 12 && t.startsWith(QLatin1Char('0')))
            || (recortado == 13 && t.startsWith(QLatin1String("-0")))
            || (recortado == 13 && t.startsWith(QLatin1Char('0'))))
        && esNumero(t);
}

const FilaMascara* buscaMascara(const QString& mascara)
{
    // With an empty gMascaraBalanza no row is found, so a scale code keeps its whole text and only
    // its sign is applied. Rows are compared ignoring letter case.
    if (mascara.isEmpty())
        return nullptr;
    for (const FilaMascara& fila : kMascaras)
        if (vb::SameText(mascara, fila.mascara))
            return &fila;
    return nullptr;
}

} // namespace

// Only the references and the read-ahead pointer are stored; nothing is read until the steps run.
FormasCodigoArticulo::FormasCodigoArticulo(QString& CodArticulo, double& CantidadLeida,
                                           vb::Currency& ImporteLeido, QString& LoteLeido,
                                           const ArticulosLeidos* leidos)
    : m_cod(CodArticulo), m_cantidad(CantidadLeida), m_importe(ImporteLeido), m_lote(LoteLeido), m_leidos(leidos)
{
}

void FormasCodigoArticulo::CalculaDivisor()
{
    static constexpr std::array<long, 5> divisores{1, 10, 100, 1000, 10000};
    // A count that is not a number, including an empty setting, counts as 0 decimals, so the
    // divisor is 1.
    const double decimales = esNumero(gDecimalesBalanza) ? startup::gUtil().ValorDoble(gDecimalesBalanza) : 0.0;
    // Reset to 0 first, so a count outside 0 to 4, such as "2.5" or "5", leaves no divisor. "2"
    // gives 100.
    m_divisor = 0;
    for (std::size_t i = 0; i < divisores.size(); ++i)
        if (decimales == static_cast<double>(i))
            m_divisor = divisores[i];
}

void FormasCodigoArticulo::AplicaUnidadPeso(const QString& UnidadBase)
{
    // Both units are trimmed and compared ignoring case. The quantity becomes m_signo (1 or -1) as
    // set by LeeCodigoBalanza, so this must run on the same object after the reading steps.
    if (vb::SameText(gMascaraBalanza, kMascaraCantidad)
        && !vb::SameText(vb::Trim(UnidadBase), vb::Trim(startup::gUnidadKG)))
        m_cantidad = m_signo;
}

void FormasCodigoArticulo::LeePrograma()
{
    // In the article master programs, the two prefix readers leave the code exactly as typed.
    m_esMaestroArticulos = esProgramaDe(m_leidos, startup::kProgramasMaestroArticulos);
}

// "3*ABC": the quantity before the first "*"; a quantity of 0 leaves the code
// as typed.
void FormasCodigoArticulo::LeePrefijoCantidad()
{
    const qsizetype asterisco = m_cod.indexOf(QLatin1Char('*'));
    // Codes without "*", codes shorter than three characters, and codes read in the article master
    // programs are left alone.
    if (asterisco < 0 || m_cod.size() < 3 || m_esMaestroArticulos)
        return;
    // Example: "3*ABC" gives quantity 3 and code "ABC". "0*ABC" writes quantity 0 but keeps the
    // code "0*ABC".
    m_cantidad = startup::gUtil().ValorMoneda(m_cod.left(asterisco)).toDouble();
    if (m_cantidad != 0)
        m_cod = vb::Trim(m_cod.mid(asterisco + 1));
}

// "12A345" (lot 12, code 345) or "A345" (lot to be assigned, code 345).
void FormasCodigoArticulo::LeePrefijoLote()
{
    // Lots are read only when one of the two automatic lot-assignment settings is on.
    if (!startup::gAsignacionAutomaticaDeLoteING && !startup::gAsignacionAutomaticaDeLoteINGOP)
        return;
    // The first "A" or "a" splits the code, so any digits after it must be the whole article code.
    const qsizetype p = m_cod.indexOf(QLatin1Char('A'), 0, Qt::CaseInsensitive);
    if (m_cod.size() < 3 || p < 0 || m_esMaestroArticulos)
        return;
    const QString antes = m_cod.left(p);
    const QString despues = m_cod.mid(p + 1);
    if (!esNumero(despues))
        return;
    // Example: "12A345" gives lot "12" and code "345", and "A345" clears the lot and gives code
    // "345". "X1A345" changes nothing, because the text before the A is neither a number nor
    // empty. "12A3B" changes nothing, because the text after it is not a number.
    if (esNumero(antes)) {
        m_lote = vb::Trim(antes);
        m_cod = vb::Trim(despues);
    } else if (p == 0) {
        m_lote.clear();
        m_cod = vb::Trim(despues);
    }
}

// Finds the sign and where the mask's characters start; the sign is taken
// off the code.
void FormasCodigoArticulo::LeeCodigoBalanza()
{
    // The sign is reset on every call. A code that is not a scale code keeps sign 1 and no mask
    // row.
    m_signo = 1;
    if (!esCodigoBalanza(m_cod))
        return;
    QString codigo = m_cod;
    // Traces: 13 digits starting with "2" keep start 2, so mask character 0 is the text's second
    // character. "-0" and 12 digits lose the "-" and get sign -1 and start 1. "0" and 12 digits
    // get start 2. "-2" and 12 digits lose the "-" and get sign -1 and start 2. Any 12-character
    // result is forced to start 1.
    m_inicio = 2;
    if (vb::Trim(codigo).size() == 13 && codigo.startsWith(QLatin1Char('-'))) {
        codigo.remove(0, 1);
        m_inicio = 1;
        m_signo = -1;
    }
    if (vb::Trim(codigo).size() == 13 && codigo.startsWith(QLatin1Char('0'))) {
        m_inicio = 2;
        m_signo = 1;
    }
    if (vb::Trim(codigo).size() == 14 && codigo.startsWith(QLatin1Char('-'))) {
        codigo.remove(0, 1);
        m_inicio = 2;
        m_signo = -1;
    }
    if (codigo.size() == 12)
        m_inicio = 1;
    m_cod = codigo;
    m_texto = codigo;
    // Measured on the unsigned text, so "-2" and 12 digits still counts as 13.
    m_largoValido = codigo.size() == 12 || codigo.size() == 13;
    // The mask row is looked up only here, from the global mask.
    m_fila = buscaMascara(gMascaraBalanza);
}

void FormasCodigoArticulo::TomaCodigoBalanza()
{
    // When TomaCodigo refuses, the code stays the whole unsigned text.
    if (TomaCodigo())
        m_cod = Tramo(m_fila->codigoDesde, m_fila->codigoHasta);
}

void FormasCodigoArticulo::LeeCantidad()
{
    if (!m_fila)
        return;
    // Example with "0CCCCCPPPPP" and "2012345001500": the code is "12345", and the weight text
    // "00150" is read by ValorMoneda, divided by 1000 and multiplied by the sign. With CantidadQ
    // the read value is divided by the decimal divisor instead.
    switch (m_fila->cantidad) {
    case Cantidad::Signo:
        m_cantidad = m_signo;
        break;
    case Cantidad::Peso:
        m_cantidad = ValorLeido() / 1000.0 * m_signo;
        break;
    case Cantidad::CantidadQ:
        m_cantidad = Divide(ValorLeido()) * m_signo;
        break;
    case Cantidad::SinCambio:
        break;
    }
}

void FormasCodigoArticulo::LeeImporte()
{
    if (!m_fila || m_fila->importe == Importe::SinCambio)
        return;
    // When TomaCodigo refuses, the caller's amount is kept and only the sign rule is applied.
    // Example: with 2 decimals, "01250" becomes 12.5.
    const vb::Currency importe = TomaCodigo() ? vb::Currency::fromDouble(Divide(ValorLeido())) : m_importe;
    m_importe = (m_fila->importe == Importe::ConSigno && m_signo < 0) ? -importe : importe;
}

bool FormasCodigoArticulo::TomaCodigo() const
{
    // Only rows with exigeLargo, the first two, depend on the length flag.
    return m_fila && (m_largoValido || !m_fila->exigeLargo);
}

QString FormasCodigoArticulo::Tramo(int desde, int hasta) const
{
    // Mask offset desde maps to the zero-based position m_inicio - 1 + desde. With start 2,
    // Tramo(1, 5) reads positions 2 to 6.
    return m_texto.mid(m_inicio - 1 + desde, hasta - desde + 1);
}

double FormasCodigoArticulo::ValorLeido() const
{
    const int desde = m_texto.size() == 12 ? m_fila->valorDesde12 : m_fila->valorDesde;
    return startup::gUtil().ValorMoneda(Tramo(desde, m_fila->valorHasta)).toDouble();
}

double FormasCodigoArticulo::Divide(double valor) const
{
    // A zero divisor raises VbError DivisionByZero instead of producing an infinite value.
    if (m_divisor == 0)
        throw vb::VbError(vb::errnum::DivisionByZero);
    return valor / static_cast<double>(m_divisor);
}

} // namespace lookups
