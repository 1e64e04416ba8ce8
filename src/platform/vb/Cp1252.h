#pragma once

#include <QByteArray>
#include <QString>

namespace vb {

// Windows-1252 text, the encoding of the files the program shares with the
// suite. Qt has no codec for it, so the C library's iconv converts.

// Characters Windows-1252 cannot hold become '?'.
QByteArray toCp1252(const QString& text);
// The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// become the control characters of the same value, as Windows reads them, so
// such a file survives a read and a write unchanged.
QString fromCp1252(const QByteArray& bytes);

} // namespace vb
