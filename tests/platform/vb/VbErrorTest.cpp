/*
 * Checks that a VbError built from a number alone carries that number, the fixed description
 * paired with it here, and an empty source.
 */
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

namespace {

namespace en = vb::errnum;

// The texts the clerk reads in an error box, word for word as the runtime,
// the data layer and the controls give them.
TEST(VbErrors, NumberAloneTakesTheClassicText)
{
    const struct {
        long number;
        const char* text;
    } cases[] = {
        {en::InvalidProcedureCall, "Invalid procedure call or argument"},
        {en::Overflow, "Overflow"},
        {en::SubscriptOutOfRange, "Subscript out of range"},
        {en::DivisionByZero, "Division by zero"},
        {en::TypeMismatch, "Type mismatch"},
        {en::ObjectNotSet, "Object variable or With block variable not set"},
        {en::InvalidUseOfNull, "Invalid use of Null"},
        {en::ObjectNotAnArray, "Object not an array"},
        {en::ObjectAlreadyLoaded, "Object already loaded"},
        {en::InvalidPropertyValue, "Invalid property value"},
        {en::OperationNotAllowed, "Operation is not allowed in this context."},
        {en::ObjectClosed, "Operation is not allowed when the object is closed."},
        {en::InvalidRowValue, "Invalid Row value"},
        {en::InvalidColValue, "Invalid Col value"},
        {en::IndexOutOfBounds, "Index out of bounds"},
        {en::ElementNotFound, "Element not found"},
        {en::KeyNotUnique, "Key is not unique in collection"},
        {en::ReadFailed, "Application-defined or object-defined error"},
    };
    // Only the number is passed, so VbError picks the description from the number. ReadFailed
    // gives the generic application-defined text rather than one of its own.
    for (const auto& c : cases) {
        const vb::VbError e(c.number);
        EXPECT_EQ(e.number(), c.number);
        EXPECT_EQ(e.description(), QString::fromLatin1(c.text)) << c.number;
        // With no source given, source() is a null QString, not a placeholder.
        EXPECT_EQ(e.source(), QString());
    }
}

} // namespace
