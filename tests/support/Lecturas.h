#pragma once

#include "db/Lectura.h"

#include <ostream>

// Names a read's answer in a failed expectation.
namespace db {
inline void PrintTo(Lectura lectura, std::ostream* os)
{
    switch (lectura) {
    case Lectura::ConFilas: *os << "ConFilas"; return;
    case Lectura::SinFilas: *os << "SinFilas"; return;
    case Lectura::Fallida: *os << "Fallida"; return;
    }
}
} // namespace db

namespace testkit {

// The answer of a read that succeeded: a row found or none.
inline db::Lectura hallada(bool existe)
{
    return existe ? db::Lectura::ConFilas : db::Lectura::SinFilas;
}

} // namespace testkit
