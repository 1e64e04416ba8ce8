/*
 * Builds a tabbed control from a QTabBar, a framed panel and one full-size child page per tab. The
 * bar's currentChanged signal drives showPage, which hides the old page, shows the new one and
 * raises Click. resizeEvent lays out the bar, the panel and the pages.
 */
#include "platform/controls/SSTab.h"

#include "platform/vb/VbError.h"

#include <QFrame>
#include <QTabBar>

namespace controls {

SSTab::SSTab(QWidget* parent)
    : QWidget(parent), m_bar(new QTabBar(this)), m_panel(new QFrame(this))
{
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    connect(m_bar, &QTabBar::currentChanged, this, &SSTab::showPage);
}

QWidget* SSTab::addTab(const QString& caption)
{
    auto* page = new QWidget(this);
    page->setGeometry(rect());
    page->hide();
    m_pages.push_back(page);
    // Each new page is created above the bar in stacking order, so the bar is raised again to stay
    // clickable over pages that cover it.
    m_bar->raise();
    // The first tab added becomes the shown one through currentChanged.
    m_bar->addTab(caption);
    return page;
}

void SSTab::checkTab(int tab) const
{
    if (tab < 0 || tab >= Tabs())
        throw vb::VbError(vb::errnum::InvalidPropertyValue);
}

QWidget* SSTab::page(int tab) const
{
    checkTab(tab);
    return m_pages[tab];
}

int SSTab::Tabs() const
{
    return static_cast<int>(m_pages.size());
}

int SSTab::Tab() const
{
    return m_bar->currentIndex();
}

void SSTab::setTab(int tab)
{
    checkTab(tab);
    m_bar->setCurrentIndex(tab);
}

QString SSTab::TabCaption(int tab) const
{
    checkTab(tab);
    return m_bar->tabText(tab);
}

void SSTab::setTabCaption(int tab, const QString& caption)
{
    checkTab(tab);
    m_bar->setTabText(tab, caption);
}

bool SSTab::TabVisible(int tab) const
{
    checkTab(tab);
    return m_bar->isTabVisible(tab);
}

void SSTab::setTabVisible(int tab, bool visible)
{
    checkTab(tab);
    m_bar->setTabVisible(tab, visible);
}

bool SSTab::TabEnabled(int tab) const
{
    checkTab(tab);
    return m_bar->isTabEnabled(tab);
}

void SSTab::setTabEnabled(int tab, bool enabled)
{
    checkTab(tab);
    m_bar->setTabEnabled(tab, enabled);
    // The page is disabled as well, so its controls cannot be reached while the tab is disabled.
    m_pages[tab]->setEnabled(enabled);
}

void SSTab::showPage(int tab)
{
    const int previous = m_shown;
    if (previous >= 0 && previous < Tabs())
        m_pages[previous]->hide();
    m_shown = tab;
    if (tab >= 0 && tab < Tabs())
        m_pages[tab]->show();
    // The first tab added is shown without a change to report.
    if (previous >= 0 && previous != tab)
        emit Click(previous);
}

void SSTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int barHeight = m_bar->sizeHint().height();
    m_bar->setGeometry(0, 0, width(), barHeight);
    // The panel starts one pixel up so it overlaps the bar's lower edge, and grows one pixel so it
    // still reaches the bottom. With a 24-pixel bar and a height of 300, it spans y 23 to 300.
    m_panel->setGeometry(0, barHeight - 1, width(), std::max(0, height() - barHeight + 1));
    for (QWidget* page : m_pages)
        page->setGeometry(rect());
}

} // namespace controls
