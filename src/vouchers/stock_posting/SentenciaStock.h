#pragma once

#include "platform/vb/Currency.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>
#include <vector>

namespace vouchers::stock {

// A statement the posting writes, put together from SQL and values. Each
// value is kept as the value it is: as text the statement holds its literal
// (through the posting's literal writers), as SqlTemp carries it; prepared,
// it holds a "?" marker and binds the value: a text as itself, a whole number
// as a number, any other number as the text of its literal, which the
// column's numeric affinity reads exactly as the engine reads the literal.
// Both forms store the same.
class SentenciaStock {
public:
    // A value of a statement: NULL, a text, an amount, or a whole number as
    // the caller gave it (digits, an optional sign).
    class Valor {
    public:
        static Valor nulo() { return Valor(Clase::Nulo); }
        static Valor texto(const QString& texto);
        static Valor numero(vb::Currency numero);
        static Valor cifras(const QString& cifras);

        // Its literal in a statement's text.
        QString literal() const;
        // What a prepared statement binds.
        QVariant enlazado() const;

    private:
        enum class Clase { Nulo, Texto, Numero, Cifras };
        explicit Valor(Clase clase) : m_clase(clase) {}

        Clase m_clase;
        QString m_texto;
        vb::Currency m_numero;
    };

    explicit SentenciaStock(bool preparada = false);

    // "INSERT INTO <tabla>(<columns>) VALUES (<values>)"; `tabla` carries
    // whatever blank goes before the parenthesis.
    static SentenciaStock insert(bool preparada, const QString& tabla, const QStringList& columnas,
                                 const std::vector<Valor>& valores);

    SentenciaStock& sql(const QString& texto);
    SentenciaStock& valor(const Valor& valor);
    SentenciaStock& texto(const QString& valor) { return this->valor(Valor::texto(valor)); }
    SentenciaStock& numero(vb::Currency valor) { return this->valor(Valor::numero(valor)); }
    // Another statement's text and values after this one's, in the same mode.
    SentenciaStock& agrega(const SentenciaStock& otra);

    // The same insert written column by column into a statement kept from
    // row to row, which keeps its room: `tabla` and the column names are
    // string literals. A prepared one writes its text only when asked.
    void abreInsert(bool preparada, const char* tabla);
    // Empty again, its room kept.
    void vacia();
    void columna(const char* nombre, const Valor& valor);
    void columnaTexto(const char* nombre, const QString& valor);
    void columnaNula(const char* nombre);
    // A number written in plain decimals (vb::plainDecimal).
    void columnaDecimal(const char* nombre, double valor);
    void columnaNumero(const char* nombre, vb::Currency valor);
    void cierraInsert();

    bool preparada() const { return m_preparada; }
    bool isEmpty() const { return m_texto.isEmpty() && !m_cerrada; }
    // The text with its literals, or with markers when prepared.
    const QString& texto() const;
    const QVariantList& valores() const { return m_valores; }

private:
    // A column of the insert under way: its literal, or its value bound.
    void columnaLiteral(const char* nombre, const QString& literal);
    void columnaEnlazada(const char* nombre, const QVariant& valor);
    void textoDeForma() const;
    bool esLaFormaPreparada() const;

    bool m_preparada;
    mutable QString m_texto;
    QVariantList m_valores;
    std::vector<const char*> m_forma;
    // The text of the last prepared insert and its table and columns: the
    // rows of one shape have the same text, written again only when the
    // columns change.
    mutable QString m_textoPreparado;
    mutable std::vector<std::string> m_formaPreparada;
    // The literals of an insert written as text, until it is closed.
    QString m_literales;
    bool m_cerrada = false;
};

} // namespace vouchers::stock
