/*
 * Reads a skin's style sheet into the object and sets it on windows; LoadSkin must run before
 * ApplyWindow, which does nothing while no sheet is held.
 */
#include "platform/skin/SkinFramework.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace skin {

SkinFramework::SkinFramework(QObject* parent)
    : QObject(parent)
{
}

QString SkinFramework::sheetFileFor(const QString& styleFile, const QString& iniFileName)
{
    // The suite writes its paths with "\".
    const QString style = QString(styleFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "skins\azul.ini" alone gives "skins/azul.qss"; "skins\azul" with "base.ini" gives
    // "skins/azul/base.qss".
    const QFileInfo file = iniFileName.isEmpty() ? QFileInfo(style)
                                                 : QFileInfo(style + QLatin1Char('/') + iniFileName);
    return file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".qss");
}

bool SkinFramework::LoadSkin(const QString& styleFile, const QString& iniFileName)
{
    const QString sheetFile = sheetFileFor(styleFile, iniFileName);
    // Cleared first so a failed load leaves no skin behind.
    m_styleSheet.clear();
    QFile sheet(sheetFile);
    // The isFile test turns away a folder of that name.
    if (!QFileInfo(sheetFile).isFile() || !sheet.open(QIODevice::ReadOnly))
        return false;
    m_styleSheet = QString::fromUtf8(sheet.readAll());
    return true;
}

void SkinFramework::ApplyWindow(QWidget* window)
{
    if (window && !m_styleSheet.isEmpty())
        window->setStyleSheet(m_styleSheet);
}

} // namespace skin
