/*
 * Checks conversion between QString and Windows-1252 bytes in both directions: accented letters,
 * the euro sign and line breaks round trip. Characters the code page lacks become '?', the five
 * undefined byte values survive a read and a write, and long texts convert whole.
 */
#include "platform/vb/Cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, RoundTripsTheSuitesTexts)
{
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("S\u00ed"), QByteArray("S\xed")},
        {QStringLiteral("Respondi\u00f3"), QByteArray("Respondi\xf3")},
        {QStringLiteral("\u20ac"), QByteArray("\x80")},
        {QStringLiteral("\u00ff|"), QByteArray("\xff|")},
        {QStringLiteral("a\r\nb"), QByteArray("a\r\nb")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::toCp1252(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(vb::fromCp1252(c.bytes), c.text) << c.text.toStdString();
    }
}

TEST(Cp1252, UnmappableCharactersBecomeQuestionMarks)
{
    // The emoji is two UTF-16 units but still gives a single '?'.
    EXPECT_EQ(vb::toCp1252(QStringLiteral("a\u4e2db\U0001F600c")), QByteArray("a?b?c"));
    EXPECT_EQ(vb::toCp1252(QString(4000, QChar(0x4e2d))), QByteArray(4000, '?'));
}

TEST(Cp1252, UndefinedBytesSurviveAReadAndAWrite)
{
    const QByteArray bytes("x\x81\x8d\x8f\x90\x9dy", 7);
    const QString text = vb::fromCp1252(bytes);
    // Each undefined byte reads as the control character with the same number, so writing it back
    // gives the same byte.
    EXPECT_EQ(text, QString::fromUtf8("x\u0081\u008d\u008f\u0090\u009dy"));
    EXPECT_EQ(vb::toCp1252(text), bytes);
}

TEST(Cp1252, LongTextsConvertWhole)
{
    // 10000 é characters plus a euro sign must give 10001 bytes, one per character.
    const QString text = QString(10000, QChar(0x00e9)) + QStringLiteral("\u20ac");
    const QByteArray bytes = vb::toCp1252(text);
    ASSERT_EQ(bytes.size(), 10001);
    EXPECT_EQ(vb::fromCp1252(bytes), text);
}

} // namespace
