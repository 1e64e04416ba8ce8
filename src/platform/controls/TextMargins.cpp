/*
 * Measures a style's padding around text by sizing a header section or an item cell that holds a
 * one-letter sample, then subtracting the sample's own width.
 */
#include "platform/controls/TextMargins.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>

namespace controls {

namespace {

const QString kSample = QStringLiteral("X");

} // namespace

int headerTextMargin(const QHeaderView* header)
{
    QStyleOptionHeader section;
    section.initFrom(header);
    section.text = kSample;
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &section, QSize(), header).width()
        - section.fontMetrics.size(0, kSample).width();
}

int cellTextMargin(QStyleOptionViewItem cell, const QWidget* view)
{
    cell.text = kSample;
    // The option is a copy, so setting its text and display feature here leaves the caller's
    // option unchanged; the feature tells the style that the cell shows text.
    cell.features |= QStyleOptionViewItem::HasDisplay;
    return view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), view).width()
        - cell.fontMetrics.size(0, kSample).width();
}

} // namespace controls
