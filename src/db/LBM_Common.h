#pragma once

#include <QString>

namespace db {

// Path of "BASES.TXT"; set on first use to the program folder's file.
extern QString gRutaBases;
// Port written after a registered server; nothing in this program sets it.
extern QString gPuertoServidor;

// Why a value with a comma cannot be registered.
extern const QString kMensajeComa;

// Appends one registered connection to "BASES.TXT". The password is never
// written: the field stays empty whatever is passed, since nothing reads it
// and its stored form is no protection. Raises vb::VbError when the file
// cannot be written, or (with kMensajeComa) when a value holds a comma or a
// line break; nothing is written then.
void GrabaBaseRegistrada(const QString& Nombre, const QString& Base, const QString& Usuario,
                         const QString& Password, const QString& Servidor, const QString& Alias, bool Oracle);

} // namespace db
