#pragma once

#include "db/DB_Dll.h"
#include "platform/report/Reporte.h"
#include "support/MainDatabase.h"
#include "support/RecordingBackend.h"
#include "support/RegionalProfile.h"
#include "support/TempDatabase.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace reportes {

// The text pdftotext reads from `pdf`, one page or all of them.
inline QString textoPdf(const QString& pdf, int pagina = 0)
{
    QStringList args;
    if (pagina > 0)
        args << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l") << QString::number(pagina);
    args << QStringLiteral("-layout") << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int paginasPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QString& linea : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (linea.startsWith(QStringLiteral("Pages:")))
            return linea.mid(6).trimmed().toInt();
    return -1;
}

// Puts the shipped report files into a program folder.
inline void copiaReportes(const QString& carpeta)
{
    const QDir origen(testkit::testDataFolder() + QStringLiteral("/reports"));
    for (const QString& f : origen.entryList({QStringLiteral("*.json")}, QDir::Files))
        QFile::copy(origen.filePath(f), QDir(carpeta).filePath(f));
}

// Sends the output of the program folder's reports to PDF files in it.
inline void enviaAPdf(const QString& carpeta)
{
    QFile ini(QDir(carpeta).filePath(QStringLiteral("avrelon.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(QStringLiteral("\n[Reportes]\nSalida=pdf:%1\n").arg(carpeta).toUtf8());
}

// A temporary program folder with the shipped report files and a database
// object open on its GESTION database.
class ReporteTest : public ::testing::Test {
protected:
    ReporteTest()
    {
        copiaReportes(db.folder());
        testkit::openGestion(base, db, QStringLiteral("compras"));
        reporte.Carpeta = db.folder() + QLatin1Char('/');
        reporte.Conexion = &base.gCnn();
    }

    testkit::SpanishRegional regional;
    testkit::TempDatabase db;
    testkit::RecordingOpener registro;
    db::DB_Dll base;
    report::Reporte reporte;
};

} // namespace reportes
