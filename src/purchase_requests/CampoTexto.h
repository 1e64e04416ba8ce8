#pragma once

#include "platform/dravont2/Controles.h"

#include <QLineEdit>
#include <QString>
#include <QVariant>

namespace purchase_requests {

// One member of a data-entry window's field array: the column it edits
// (DataField) and the table code of its look-up (Tag, empty for none), kept
// where the suite library's field helpers read them. Rules find a field by
// these two, never by its position.
class CampoTexto : public QLineEdit {
    Q_OBJECT

public:
    CampoTexto(int index, const QString& dataField, int maxLength, const QString& tag,
               QWidget* parent = nullptr)
        : QLineEdit(parent), Index(index)
    {
        setMaxLength(maxLength);
        setObjectName(QStringLiteral("TxtFields(%1)").arg(index));
        setProperty(dravont2::Controles::kDataField, dataField);
        setProperty(dravont2::Controles::kTag, tag);
    }

    QString DataField() const { return property(dravont2::Controles::kDataField).toString(); }
    QString Tag() const { return property(dravont2::Controles::kTag).toString(); }

    const int Index;
};

} // namespace purchase_requests
