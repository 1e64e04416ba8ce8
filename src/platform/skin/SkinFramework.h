#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace skin {

// The skin component a window carries (as its child "SkinFramework1"). A skin
// is a Qt style sheet kept beside the style file the window asks for: the
// style file's path with ".qss" in place of its extension, or, for a skin that
// is a folder with a second file, that file of the folder with ".qss" in place
// of its extension. A missing or unreadable sheet leaves the default look.
class SkinFramework : public QObject {
    Q_OBJECT
public:
    explicit SkinFramework(QObject* parent = nullptr);

    // Loads the skin; false (and no skin) when its style sheet cannot be read.
    bool LoadSkin(const QString& styleFile, const QString& iniFileName);
    // Gives the window the loaded skin; a window keeps its look when none is loaded.
    void ApplyWindow(QWidget* window);

    int ApplyOptions = 0;

    // The style sheet the last LoadSkin read.
    const QString& styleSheet() const { return m_styleSheet; }

    // The sheet file that stands for a style file and its second file.
    static QString sheetFileFor(const QString& styleFile, const QString& iniFileName);

private:
    QString m_styleSheet;
};

} // namespace skin
