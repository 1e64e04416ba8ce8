#pragma once

#include <QFont>
#include <QString>

namespace ui {

// The classic TextWidth of a window or picture: the width of a text in the
// current font, in twips. Layouts size columns by "n letters X" through it;
// tests install a fixed-width measurer and compare exact numbers.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int TextWidth(const QString& text) const = 0;
};

// Measures with a font, rounded to the whole twip.
class FontTextMeasure : public TextMeasure {
public:
    explicit FontTextMeasure(const QFont& font) : m_font(font) {}
    int TextWidth(const QString& text) const override;

private:
    QFont m_font;
};

} // namespace ui
