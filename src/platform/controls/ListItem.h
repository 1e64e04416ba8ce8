#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>

namespace controls {

class ListView;
enum class ColumnAlignment;

// A row of a report-style list. Column 0 is the row's own text and carries
// the check box; the other columns are its sub-items, numbered from 1.
// Changes made through these members are the program's own: they never raise
// the list's ItemCheck, which is kept for the user's tick.
class ListItem : public QTreeWidgetItem {
public:
    static constexpr int ItemType = QTreeWidgetItem::UserType + 1;

    ListItem();
    ~ListItem() override;

    QString Text() const;
    void setText(const QString& text);

    // Sub-item `index` (1 .. columns - 1); error 380 outside that range.
    QString SubItems(int index) const;
    void setSubItems(int index, const QString& text);

    bool Checked() const { return m_checked; }
    void setChecked(bool checked);

    const QString& Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    const QString& Key() const { return m_key; }

    // Position in the list, from 1, in the order shown.
    int Index() const;
    bool Selected() const { return isSelected(); }
    void EnsureVisible();

    // Comparison of the texts in the list's sort column, as the list sorts it.
    bool operator<(const QTreeWidgetItem& other) const override;

    // The texts and the small icon of a row filled before it joined the
    // list come from the row's own members; the rest as stored by the base.
    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;

private:
    friend class ListView;

    ListView* listView() const;
    void checkSubItemIndex(int index) const;
    void storeText(int column, const QString& text);
    void placeText(int column, const QString& text, ColumnAlignment alignment);
    void placeAlignment(int column, ColumnAlignment alignment);
    // Texts and icon of a row not yet in a list, kept whole: a long fill
    // pays no stored value per cell.
    void fill(QStringList texts, const QIcon& icon);

    bool m_checked = false;
    int m_smallIcon = 0; // position in the list's image list, 0 for none
    QStringList m_texts; // of a filled row; a text changed later is stored by the base too
    QIcon m_icon;        // of a filled row
    QString m_tag;
    QString m_key;
};

} // namespace controls
