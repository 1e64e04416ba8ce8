/*
 * Keeps key and label pairs for the QLabel widgets added to the status bar, and maps classic
 * 1-based panel numbers and keys onto them.
 */
#include "platform/controls/StatusBar.h"

#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <QLabel>

namespace controls {

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

int StatusBar::AddPanel(const QString& key, const QString& text)
{
    // Empty keys may repeat; a non-empty key that matches an existing one, ignoring letter case,
    // is rejected before any panel is made.
    if (!key.isEmpty() && PanelIndex(key) != 0)
        throw vb::VbError(vb::errnum::KeyNotUnique);
    auto* label = new QLabel(text, this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A stretch of 1 for every panel shares the bar's width among them.
    addWidget(label, 1);
    m_panels.push_back({key, label});
    // The new panel is last, so the count is its 1-based number.
    return PanelCount();
}

int StatusBar::PanelCount() const
{
    return static_cast<int>(m_panels.size());
}

int StatusBar::PanelIndex(const QString& key) const
{
    if (key.isEmpty())
        return 0;
    for (int i = 0; i < PanelCount(); ++i)
        if (vb::SameText(m_panels[i].key, key))
            return i + 1;
    return 0;
}

const StatusBar::Panel& StatusBar::panel(int index) const
{
    if (index < 1 || index > PanelCount())
        throw vb::VbError(vb::errnum::IndexOutOfBounds);
    return m_panels[index - 1];
}

QString StatusBar::PanelText(int index) const
{
    return panel(index).label->text();
}

void StatusBar::setPanelText(int index, const QString& text)
{
    panel(index).label->setText(text);
}

QString StatusBar::PanelKey(int index) const
{
    return panel(index).key;
}

} // namespace controls
