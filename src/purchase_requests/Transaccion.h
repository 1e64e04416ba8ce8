#pragma once

namespace ado {
class Connection;
}

namespace purchase_requests {

// A transaction on the connection's own begin, commit and rollback: whatever
// leaves the scope without confirma() is rolled back.
class Transaccion {
public:
    explicit Transaccion(ado::Connection& conexion);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    void confirma();
    void deshace();
    bool abierta() const { return m_abierta; }

private:
    ado::Connection& m_conexion;
    bool m_abierta = false;
};

} // namespace purchase_requests
