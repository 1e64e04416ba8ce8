#pragma once

#include <QList>
#include <QString>

namespace ado {

// One provider message: the HRESULT-style number, the text, the provider that
// raised it, the five-character SQL state and the server's own error number.
struct Error {
    long Number = 0;
    QString Description;
    QString Source;
    QString SQLState;
    long NativeError = 0;
};

// The connection's list of provider messages of its last failing operation.
class Errors {
public:
    int Count() const { return m_items.size(); }
    const Error& Item(int index) const { return m_items.at(index); }
    const Error& operator[](int index) const { return m_items.at(index); }
    void Clear() { m_items.clear(); }
    void Append(const Error& e) { m_items.append(e); }
    void Assign(const QList<Error>& items) { m_items = items; }

    QList<Error>::const_iterator begin() const { return m_items.cbegin(); }
    QList<Error>::const_iterator end() const { return m_items.cend(); }

private:
    QList<Error> m_items;
};

} // namespace ado
