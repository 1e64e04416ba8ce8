#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace vouchers::stock {

// A statement the posting writes, put together from SQL and literals (those
// of LiteralesStock and NULL). As text it holds the literals, as SqlTemp
// carries them; prepared, it holds a "?" marker for each literal and keeps
// the literal's value: the text of a quoted literal, a whole number as a
// number, any other number as its text, which the column's numeric affinity
// reads exactly as the engine reads the literal. Both forms store the same.
class SentenciaStock {
public:
    // A value of an insert: a literal, or a text that goes in as its literal
    // (Texto) would, without writing the literal when it is bound.
    struct Valor {
        QString valor;
        bool esTexto = false;
    };

    explicit SentenciaStock(bool preparada = false) : m_preparada(preparada) {}

    // "INSERT INTO <tabla>(<columns>) VALUES (<values>)"; `tabla` carries
    // whatever blank goes before the parenthesis.
    static SentenciaStock insert(bool preparada, const QString& tabla, const QStringList& columnas,
                                 const std::vector<Valor>& valores);

    SentenciaStock& sql(const QString& texto);
    SentenciaStock& literal(const QString& literal);
    // A text value: its literal Texto(valor), or bound as it stands.
    SentenciaStock& texto(const QString& valor);

    bool preparada() const { return m_preparada; }
    bool isEmpty() const { return m_texto.isEmpty(); }
    // The text with its literals, or with markers when prepared.
    const QString& texto() const { return m_texto; }
    const QVariantList& valores() const { return m_valores; }

private:
    bool m_preparada;
    QString m_texto;
    QVariantList m_valores;
};

} // namespace vouchers::stock
