#pragma once

#include <QString>
#include <QStringList>

namespace controls {

// How a list compares the texts of its sort column. A column whose filled
// cells all read as regional numbers sorts by value, one whose cells all
// read as regional dates sorts by date, any other in the program's Spanish
// order (vb::CompareSpanish, as the database sorts). Empty cells come first
// in ascending order.
class ListSort {
public:
    // Looks at the column's texts and chooses how they compare.
    void classify(const QStringList& texts);
    bool less(const QString& a, const QString& b) const;

private:
    enum class Kind { Text, Number, Date };

    Kind m_kind = Kind::Text;
};

} // namespace controls
