// What a call raised, for tests that check error numbers and texts: the VbError's number (0 when the
// call raised none) or its description ("" when none).
#pragma once

#include "document/VbError.h"

#include <QString>

namespace vy::test {

template <class F> int errorOf(F&& f)
{
    try {
        f();
    } catch (const VbError& e) {
        return e.number();
    }
    return 0;
}

template <class F> QString descriptionOf(F&& f)
{
    try {
        f();
    } catch (const VbError& e) {
        return e.description();
    }
    return {};
}

} // namespace vy::test
